<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="ext" tilewidth="16" tileheight="8" tilecount="300" columns="10">
 <tile id="4"><properties><property name="solid" type="int" value="70000"/></properties></tile>
</tileset>
