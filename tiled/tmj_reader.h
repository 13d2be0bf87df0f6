// TMJ maps and TSJ tilesets, through nlohmann-json.
#pragma once

#include "tiled/map_reader.h"

TiledMap read_tmj_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset);
TiledTileset read_tsj_tileset(std::string_view bytes, const std::string& file_name);
// A TMJ map or a TSJ tileset, whichever the one parse finds.
MapOrTileset read_tmj_file(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset);
// A TJ template: its object, and the tileset its tile object draws from.
TiledTemplate read_tj_template(std::string_view bytes, const std::string& file_name);
