m.bgd m.objects: \
 game.tiled-project \
 m.tmx \
 t.tsx \
 templates/door.tx
