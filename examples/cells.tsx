<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="cells" tilewidth="32" tileheight="32" tilecount="9" columns="3">
</tileset>
