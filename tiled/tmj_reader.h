// TMJ maps and TSJ tilesets, through nlohmann-json.
#pragma once

#include "tiled/map_reader.h"

TiledMap read_tmj_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset);
TiledTileset read_tsj_tileset(std::string_view bytes, const std::string& file_name);
// JSON whose "type" is "map"; throws TiledError when it is not JSON.
bool is_tmj_map(std::string_view bytes);
