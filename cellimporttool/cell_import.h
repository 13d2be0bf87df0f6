// The core of cellimport: the tiles of Tiled tilesets into a cell
// description in tilegen's own text, one line a cell in index order. u and
// v are each tile's place in its tileset's image (margin and spacing
// counted), unless the tile's own u and v properties say otherwise; each of
// the other ten values is the tile's property of that value's name, 0 where
// it has none. No file is touched.
#pragma once

#include "tiled/tiled_map.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// One cell: its tile, and the file that holds the tileset (for messages).
struct CellTile {
    const TiledTileset* tileset = nullptr;
    std::uint32_t tile = 0;
    std::string holder;
};

// A tileset whose tiles do not fit a cell (status 1), with the file, the
// tile and the reason.
struct CellRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every tile of `tileset`, in tile order.
std::vector<CellTile> every_tile_of(const TiledTileset& tileset, const std::string& holder);

// The description text; throws CellRefused.
std::string description_of(const std::vector<CellTile>& cells);
