// Tiles cut from one tileset image as Tiled cuts them: from the margin at
// the top left, a tile every tile size plus spacing, as many columns and
// rows as the image holds whole; a colour key makes the opaque pixels of
// exactly that colour clear.
#pragma once

#include "picture/map_picture.h"
#include "picture/palette.h"
#include "picture/png_codec.h"

#include <array>
#include <cstdint>
#include <optional>

struct SheetGrid {
    unsigned tile_width = 0;   // at least 1
    unsigned tile_height = 0;  // at least 1
    unsigned spacing = 0;
    unsigned margin = 0;
    int offset_x = 0;
    int offset_y = 0;
    unsigned tile_count = 0;  // the tileset's count; 0 for what the image holds
    std::optional<std::array<std::uint8_t, 3>> key;
};

// The colour of a Tiled `trans` attribute ("rrggbb", with or without '#'),
// or nothing when it is not one.
std::optional<std::array<std::uint8_t, 3>> parse_trans_colour(const std::string& text);

class SheetTiles : public TileSource {
public:
    SheetTiles(const SheetGrid& grid, RgbaImage image);
    unsigned tile_width() const override { return grid_.tile_width; }
    unsigned tile_height() const override { return grid_.tile_height; }
    int offset_x() const override { return grid_.offset_x; }
    int offset_y() const override { return grid_.offset_y; }
    // Past the tile count, a marked tile; past what the image holds (but
    // within the count), clear, as Tiled leaves it.
    const std::uint8_t* tile_row(unsigned index, unsigned row) override;
    unsigned tile_count() const { return count_; }

private:
    SheetGrid grid_;
    RgbaImage image_;
    unsigned columns_ = 0;
    unsigned image_tiles_ = 0;
    unsigned count_ = 0;
    NumberedTiles marks_;
};
