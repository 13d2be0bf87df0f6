<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="cells" tilewidth="16" tileheight="16" tilecount="255" columns="16">
 <image source="m-cells.png" width="256" height="256" />
</tileset>
