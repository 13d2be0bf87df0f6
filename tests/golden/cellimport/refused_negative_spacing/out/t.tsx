<tileset name="t" tilewidth="8" tileheight="8" spacing="-8" tilecount="2" columns="2">
 <image source="t.png" width="16" height="8"/>
</tileset>
