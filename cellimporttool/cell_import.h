// The core of cellimport: the tiles of Tiled tilesets into a cell
// description in tilegen's own text, one line a cell in index order. tpn,
// u and v are each tile's texture page and its place in the page
// (picture/texture_pages.h), as Tiled cuts the tile from its tileset's
// image (margin and spacing counted), unless the tile's own u and v
// properties say otherwise; each of the other values, and tpn where the
// tile has it, is the tile's property of that value's name, 0 where it has
// none. No file is touched: the image's size comes in read.
#pragma once

#include "picture/cell_tiles.h"
#include "tiled/tiled_map.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A tileset's image as read: its name (for messages) and its size, 0 x 0
// where the tileset has no one image to read.
struct TilesetImage {
    std::string name;
    long width = 0;
    long height = 0;
    std::string base{};  // what the tileset's images are named relative to (an image collection's each)
};

// One cell: its tile, the file that holds the tileset (for messages), the
// tileset's image, and where a packed texture holds its pixels.
struct CellTile {
    const TiledTileset* tileset = nullptr;
    std::uint32_t tile = 0;
    std::string holder;
    const TilesetImage* image = nullptr;
    std::optional<CellPlace> packed;  // its page, u and v over the tile's own
};

// A tileset whose tiles do not fit a cell (status 1), with the file, the
// tile and the reason.
struct CellRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every tile of `tileset`, in tile order, cut from `image`.
std::vector<CellTile> every_tile_of(const TiledTileset& tileset, const std::string& holder, const TilesetImage* image);

// Refuses (CellRefused) a tileset whose written image size or columns are
// not those of the image itself.
void check_tileset_image(const TiledTileset& tileset, const std::string& holder, const TilesetImage& image);

// The description text; throws CellRefused.
std::string description_of(const std::vector<CellTile>& cells);
