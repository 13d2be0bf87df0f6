<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="t" tilewidth="64" tileheight="8" tilecount="6" columns="6">
 <image source="t.png" width="384" height="8"/>
</tileset>
