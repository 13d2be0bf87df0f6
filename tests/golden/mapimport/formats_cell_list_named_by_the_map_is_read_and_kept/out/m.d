maps/m.bgd: \
 maps/m.tmx \
 maps/t.tsx \
 maps/../tiles/cells.json
