// A tileset's grid as the tiles of its one image are cut by it, for the
// programs that cut them (tiledump's pictures, cellimport's packed
// texture), checked and refused in one wording.
#pragma once

#include "picture/tile_sheet.h"
#include "tiled/tiled_map.h"

#include <string>

// What the tileset `name` says of its one image, checked; false after a
// message (status 2).
bool sheet_grid_of(const TiledTileset& tileset, const std::string& name, SheetGrid& grid);
