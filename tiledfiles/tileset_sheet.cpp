// The grid of a tileset, checked.
#include "tiledfiles/tileset_sheet.h"

#include "frame/quoted_text.h"
#include "frame/unix_program.h"

#include <algorithm>

// Refuses a tileset without exactly one image, then one whose measures are out of range, and only
// then fills `grid`. The trans colour is parsed last, so a false return can leave `grid` partly
// filled.
bool sheet_grid_of(const TiledTileset& tileset, const std::string& name, SheetGrid& grid)
{
    if (tileset.images.size() != 1) {
        unix_error(kStatusFailed, name + (tileset.images.empty() ? " has no image: --png draws from a tileset's image"
                                                                 : " has several images: --png draws from one"));
        return false;
    }
    // Tile sizes must be 1 to 65535, while spacing and margin may be 0; no negative value reaches
    // the unsigned casts below.
    if (tileset.tile_width < 1 || tileset.tile_height < 1 || tileset.tile_width > 65535 ||
        tileset.tile_height > 65535 || tileset.spacing < 0 || tileset.margin < 0 || tileset.spacing > 65535 ||
        tileset.margin > 65535) {
        unix_error(kStatusFailed, name + " has no usable tile size, spacing or margin");
        return false;
    }
    grid.tile_width = static_cast<unsigned>(tileset.tile_width);
    grid.tile_height = static_cast<unsigned>(tileset.tile_height);
    grid.spacing = static_cast<unsigned>(tileset.spacing);
    grid.margin = static_cast<unsigned>(tileset.margin);
    // Offsets are clamped, not refused: 70000 becomes 65535 and -70000 becomes -65535, so the
    // narrowing to int keeps the value.
    grid.offset_x = static_cast<int>(std::max(-65535L, std::min(tileset.offset_x, 65535L)));
    grid.offset_y = static_cast<int>(std::max(-65535L, std::min(tileset.offset_y, 65535L)));
    grid.tile_count = tileset.tile_count;
    const std::string& trans = tileset.images.front().trans;
    // Without a trans colour, `grid.key` stays as the caller passed it.
    if (!trans.empty()) {
        grid.key = parse_trans_colour(trans);
        if (!grid.key) {
            unix_error(kStatusFailed, name + ": the image's trans colour " + in_quotes(trans) + " is not rrggbb");
            return false;
        }
    }
    return true;
}
