<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="art" tilewidth="8" tileheight="8" tilecount="4" columns="2">
 <image source="art.png" width="16" height="16"/>
</tileset>
