// Writing a Tiled map (or a tileset) for the editor to open: orthogonal, its tile layers in
// CSV encoding (TMX) or as arrays (TMJ), its tilesets referenced by their
// `source` (relative to the map) or, without one, held in the map (its grid,
// offset and first image), its properties typed as bool, int or
// string by their text.
#pragma once

#include "tiled/tiled_map.h"

#include <string>

std::string write_tmx_map(const TiledMap& map);
// A TSX tileset of one image (its first), with its tile grid and count.
std::string write_tsx_tileset(const TiledTileset& tileset);
std::string write_tmj_map(const TiledMap& map);
