// TMX maps and TSX tilesets, through pugixml.
#pragma once

#include "tiled/map_reader.h"

TiledMap read_tmx_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset);
TiledTileset read_tsx_tileset(std::string_view bytes, const std::string& file_name);
// Well-formed XML whose root is <map>; throws TiledError when not well formed.
bool is_tmx_map(std::string_view bytes);
