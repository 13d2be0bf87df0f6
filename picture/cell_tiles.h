// Cells as the game draws them: each a rectangle of one size in an image,
// its top left at the cell's u, v in its texture page (texture_pages.h). A map is drawn with them as with any
// tiles, and the image itself can be drawn with every cell's rectangle
// outlined and numbered, to see the cells against what they cut.
#pragma once

#include "picture/map_picture.h"
#include "picture/palette.h"
#include "picture/png_codec.h"
#include "picture/texture_pages.h"

#include <cstdint>
#include <string>
#include <vector>

struct CellPlace {
    unsigned u = 0;
    unsigned v = 0;
    unsigned page = 0;
    bool operator==(const CellPlace& other) const { return u == other.u && v == other.v && page == other.page; }
};

// Where a cell's top left stands in an image `image_width` wide: its u and
// v in its page.
PixelPoint place_in_image(const CellPlace& place, std::uint32_t image_width);

// The places as cut from `image`. An image of one page is no page of a
// game's own numbering (a CEL file's tpn may be where the game loads it):
// there the pages are not read, and every cell is cut from the image
// itself, as before pages.
std::vector<CellPlace> places_in(const RgbaImage& image, std::vector<CellPlace> places);

// ", page N" after a cell's u and v in a message; nothing for page 0.
std::string page_named(const CellPlace& place);

// Cells of `width` × `height` pixels (at least 1 each) cut from `image`
// (their pages read as places_in reads them);
// what a cell reaches past the image is clear, and a cell index past the
// places is a marked tile.
class CellTiles;

// The cells as a tileset's image: each in turn, `columns` a row (fewer
// where there are fewer cells), no margin, no spacing; a cell past its
// image clear there.
RgbaImage cell_sheet(CellTiles& tiles, unsigned columns);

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
// overlap when they are on one page and both their u and their v lie closer
// than that size, but not both the same (cells at one place share one
// rectangle, as a packed texture holds the same pixels once), which a count
// over each page's places (at most 256 × 256 of them) tells for every cell
// of the page at once.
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
