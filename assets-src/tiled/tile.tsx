<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="tile" tilewidth="64" tileheight="64" tilecount="1" columns="1">
 <image source="tile.png" width="64" height="64"/>
</tileset>
