// The tiles of a map drawn without a tileset: each cell index its own
// colour, its number (two hex digits, as tiledump lists it) drawn on it in
// black or white where the tile is at least 8 × 8 pixels.
//
// The palette: index i has the hue 137 × i degrees (so that neighbouring
// indexes lie far apart on the colour wheel), a saturation of 70 % and a
// value of 100 %, 80 % or 60 % as i mod 3 is 0, 1 or 2; every colour is
// opaque.
#pragma once

#include "picture/map_picture.h"
#include "picture/png_codec.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr unsigned kPaletteTiles = 255;   // the cell indexes a map can hold
constexpr unsigned kZeroCellDrawnAs = 8;  // the pixels a cell size of 0 is drawn with

// The colour of cell index `index` (below kPaletteTiles): R, G, B, A.
std::array<std::uint8_t, 4> palette_colour(unsigned index);

// What marks a cell that is not where it should be (past a tileset, over
// another cell): magenta.
constexpr std::array<std::uint8_t, 4> kMarkColour = {255, 0, 255, 255};

// A label: a number in hex digits on a box of one colour, in black or white
// as the colour needs: a pixel of the box above, below and left of the
// digits and between them.
constexpr unsigned kLabelHeight = 7;
constexpr unsigned label_width(unsigned digits) { return 4 * digits; }
// Row `row` (below kLabelHeight) of the label of `value` in `digits` digits,
// its left edge at pixel `left` of a row of `width` pixels; what falls
// outside the row is cut off.
void draw_label_row(unsigned value, unsigned digits, const std::array<std::uint8_t, 4>& colour, unsigned row, long left,
                    unsigned width, std::uint8_t* pixels);

// Tiles of `width` × `height` pixels (at least 1 each): indexes below
// `count` numbered in their colour, the others marked (magenta with a black
// cross), so that a cell past a tileset is seen.
class NumberedTiles : public TileSource {
public:
    NumberedTiles(unsigned width, unsigned height, unsigned count = kPaletteTiles);
    unsigned tile_width() const override { return width_; }
    unsigned tile_height() const override { return height_; }
    const std::uint8_t* tile_row(unsigned index, unsigned row) override;

private:
    unsigned width_;
    unsigned height_;
    unsigned count_;
    std::vector<std::uint8_t> row_;
};

// The image of a generated tileset: the numbered tiles 0 to 254 in
// `columns` columns, no margin, no spacing.
RgbaImage numbered_tile_sheet(unsigned tile_width, unsigned tile_height, unsigned columns);
