#!/bin/sh
# Builds a CEL file and a BGD file from the shipped examples and views both,
# then takes the example level from Tiled to a BGD file and draws it.
# Run from the repository's root after building (see README.md). tilegen
# waits for a key before its build and after its view; mapgen never does.
bin=build/default

# The cells of the example tileset (examples/cells.tsx, its image
# examples/tiles.png), as a description that tilegen packs.
"$bin/cellimport" -o build/cells.txt examples/cells.tsx || exit
"$bin/tilegen" -nc 9 -cw 16 -ch 16 -att on -cel build/cells.txt -o build/example.cel || exit
"$bin/tilegen" -view build/example.cel || exit
"$bin/tiledump" --png -o build/cells.png --image examples/tiles.png build/example.cel &&
  echo "drew build/cells.png, each cell's rectangle over the image" || exit

# mapgen ends with status 1 after a successful build, 0 after a failed one.
"$bin/mapgen" -mw 6 -mh 4 -cw 16 -ch 16 -att on -map examples/level.raw -o build/example.bgd
[ $? -eq 1 ] || exit 1
"$bin/mapgen" -view build/example.bgd

# A map drawn in Tiled, to a BGD file whose ATTR entries are the tiles'
# "solid" property; back to a Tiled map, and to the same bytes again.
"$bin/mapimport" --attr-property solid --cells build/example.cel -o build/level.bgd examples/level.tmx || exit
"$bin/tiledump" --tiled -o build/level-back.tmx --tileset examples/cells.tsx --attr-tileset examples/cells.tsx \
  build/level.bgd || exit
"$bin/mapimport" -q -o build/level-again.bgd build/level-back.tmx || exit
cmp build/level.bgd build/level-again.bgd && echo "build/level.bgd came back from Tiled byte for byte" || exit

# What was built: the map listed, and drawn as the game draws it (each
# position its cell's place in the image), with its collision over it.
"$bin/tiledump" build/level.bgd
"$bin/tiledump" --png -o build/level.png --cells build/example.cel --image examples/tiles.png build/level.bgd &&
  echo "drew build/level.png"
"$bin/tiledump" --png -o build/level-solid.png --cells build/example.cel --image examples/tiles.png --attr \
  build/level.bgd && echo "drew build/level-solid.png, its collision over it"
