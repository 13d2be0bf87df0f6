<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="t" tilewidth="16" tileheight="8" tilecount="2" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0"><image source="a.png" width="16" height="8"/></tile>
 <tile id="5"><image source="b.png" trans="ff00ff" width="16" height="8"/></tile>
</tileset>
