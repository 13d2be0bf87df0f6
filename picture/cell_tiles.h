// Cells as the game draws them: each a rectangle of one size in an image,
// its top left at the cell's u, v. A map is drawn with them as with any
// tiles, and the image itself can be drawn with every cell's rectangle
// outlined and numbered, to see the cells against what they cut.
#pragma once

#include "picture/map_picture.h"
#include "picture/palette.h"
#include "picture/png_codec.h"

#include <cstdint>
#include <vector>

struct CellPlace {
    unsigned u = 0;
    unsigned v = 0;
};

// Cells of `width` × `height` pixels (at least 1 each) cut from `image`;
// what a cell reaches past the image is clear, and a cell index past the
// places is a marked tile.
class CellTiles : public TileSource {
public:
    CellTiles(RgbaImage image, unsigned width, unsigned height, std::vector<CellPlace> places);
    unsigned tile_width() const override { return width_; }
    unsigned tile_height() const override { return height_; }
    const std::uint8_t* tile_row(unsigned index, unsigned row) override;
    unsigned cell_count() const { return static_cast<unsigned>(places_.size()); }
    const std::vector<CellPlace>& places() const { return places_; }
    const RgbaImage& image() const { return image_; }

private:
    RgbaImage image_;
    unsigned width_;
    unsigned height_;
    std::vector<CellPlace> places_;
    std::vector<std::uint8_t> row_;
    NumberedTiles marks_;
};

// Whether the cell at `place` reaches past an image of `image_width` ×
// `image_height` pixels.
bool reaches_past(const CellPlace& place, unsigned width, unsigned height, unsigned image_width, unsigned image_height);

// Which cells share pixels with another: one flag a cell. Cells of one size
// overlap when both their u and their v lie closer than that size, which a
// count over the places (at most 256 × 256 of them) tells for every cell at
// once.
std::vector<bool> overlapping_cells(const std::vector<CellPlace>& places, unsigned width, unsigned height);

// The first cell other than `cell` that overlaps it, or places.size().
std::size_t first_overlapping(const std::vector<CellPlace>& places, std::size_t cell, unsigned width, unsigned height);

// The image with every cell's rectangle outlined, in cell order, in its
// palette colour (the mark colour where `marked`) and its number on a label
// at its top left, in hex digits (two, or four past 256 cells). The picture
// is the image made larger, with clear pixels, where a cell reaches past
// it; rows go to `sink` top to bottom. False when `sink` refused a row.
struct CelPicture {
    unsigned width = 0;
    unsigned height = 0;
};
CelPicture cel_picture_size(const RgbaImage& image, const std::vector<CellPlace>& places, unsigned width,
                            unsigned height);
bool draw_cel_picture(const RgbaImage& image, const std::vector<CellPlace>& places, unsigned width, unsigned height,
                      const std::vector<bool>& marked, const PixelRowSink& sink);
