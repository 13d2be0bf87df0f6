// The tilesets a cell list names (mapimport --cell-list), each read once,
// and the tile each cell index stands for, for the exports that draw or
// write a map's original tiles back.
#pragma once

#include "tiled/tiled_map.h"

#include <cstdint>
#include <string>
#include <vector>

struct ListedTileset {
    std::string file;           // as the list names it, beside the list
    std::string held_as;        // the tileset's name in that map, or empty for a tileset file
    std::uint32_t held_at = 0;  // its first gid there, where the list gives one
    std::string image_base;     // the file its image is named relative to
    TiledTileset tileset;
};

struct ListedTile {
    std::size_t tileset = 0;  // in ListedTiles::tilesets
    std::uint32_t tile = 0;   // the local id
};

struct ListedTiles {
    std::vector<ListedTileset> tilesets;
    std::vector<ListedTile> cells;  // by cell index
};

// The list `name` and every tileset it names; false after a message (status
// 2: what cannot be read, or a tile past its tileset's count).
bool read_listed_tiles(const std::string& name, ListedTiles& into);
