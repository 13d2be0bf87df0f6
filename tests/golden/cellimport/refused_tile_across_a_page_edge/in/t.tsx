<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="t" tilewidth="24" tileheight="24" tilecount="24" columns="12">
 <image source="t.png" width="288" height="48"/>
</tileset>
