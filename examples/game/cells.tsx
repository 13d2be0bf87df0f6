<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="cells" tilewidth="16" tileheight="16" tilecount="9" columns="3">
 <tile id="0"><properties><property name="solid" type="bool" value="true"/></properties></tile>
 <tile id="1"><properties><property name="solid" type="bool" value="true"/></properties></tile>
 <tile id="2"><properties><property name="solid" type="bool" value="true"/></properties></tile>
 <tile id="5"><properties><property name="solid" type="int" value="2"/></properties></tile>
</tileset>
