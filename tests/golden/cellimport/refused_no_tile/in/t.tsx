<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="t" tilewidth="64" tileheight="8" tilecount="0" columns="0">
 <image source="t.png" width="53" height="19"/>
</tileset>
