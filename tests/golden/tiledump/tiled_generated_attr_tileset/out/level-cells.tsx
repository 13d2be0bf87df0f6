<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="cells" tilewidth="8" tileheight="8" tilecount="255" columns="16">
 <image source="level-cells.png" width="128" height="128" />
</tileset>
