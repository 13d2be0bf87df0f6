// TMX maps and TSX tilesets, through pugixml.
#pragma once

#include "tiled/map_reader.h"

TiledMap read_tmx_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset);
TiledTileset read_tsx_tileset(std::string_view bytes, const std::string& file_name);
// A TMX map or a TSX tileset, whichever the one parse finds.
MapOrTileset read_tmx_file(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset);
// A TX template: its object, and the tileset its tile object draws from.
TiledTemplate read_tx_template(std::string_view bytes, const std::string& file_name);
