<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="a" tilewidth="16" tileheight="8" tilecount="2" columns="2">
 <image source="a.png" width="32" height="8"/>
</tileset>
