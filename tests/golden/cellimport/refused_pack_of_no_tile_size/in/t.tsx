<tileset name="t" tilecount="2" columns="2">
 <image source="t.png" width="16" height="8"/>
</tileset>
