<tileset name="t" tilewidth="8" tileheight="8" tilecount="300" columns="20"><image source="t.png" width="160" height="120"/></tileset>
