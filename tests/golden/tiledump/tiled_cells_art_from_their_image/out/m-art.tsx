<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="art" tilewidth="8" tileheight="8" tilecount="3" columns="3">
 <image source="m-art.png" width="24" height="8" />
</tileset>
