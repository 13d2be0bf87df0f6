<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="cells" tilewidth="12" tileheight="10" tilecount="255" columns="16">
 <image source="level-cells.png" width="192" height="160"/>
</tileset>
