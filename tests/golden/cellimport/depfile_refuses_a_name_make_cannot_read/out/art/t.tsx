<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="t" tilewidth="16" tileheight="8" spacing="2" margin="1" tilecount="6" columns="3">
 <image source="t.png" width="53" height="19"/>
</tileset>
