<tileset name="t" tilewidth="8" tileheight="8" margin="1" spacing="1" tilecount="4" columns="4">
 <image source="t.png" width="37" height="10"/>
 <tile id="3"><properties><property name="clx" type="int" value="5"/></properties></tile>
</tileset>
