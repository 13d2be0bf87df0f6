<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="b" tilewidth="32" tileheight="32" tilecount="2" columns="2">
 <image source="b.png" width="64" height="32"/>
</tileset>
