<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="t" tilewidth="16" tileheight="8" spacing="2" margin="1" tilecount="6" columns="3">
 <image source="t.png" trans="ff00ff" width="53" height="19"/>
 <tile id="1"><properties><property name="clx" type="int" value="63"/><property name="abe" type="bool" value="true"/><property name="tpf" type="float" value="2"/></properties></tile>
 <tile id="4"><properties><property name="u" type="int" value="200"/><property name="v" type="int" value="100"/><property name="bno" type="int" value="1"/></properties></tile>
</tileset>
