// The core of a map's picture: a grid of cell indexes drawn with a set of
// tiles, one pixel row at a time, as Tiled draws an orthogonal map: rows top
// to bottom, each left to right, a tile anchored at the bottom left of its
// cell (moved by the tiles' offset) and drawn over what is already there.
// Bytes in memory only; where the rows go is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

constexpr std::uint16_t kNoCell = 0xFFFF;  // a blank position: nothing drawn

// How a position's tile is turned, as Tiled turns it: the diagonal flip
// (which swaps x and y: square tiles only) first, then the horizontal and
// the vertical one.
constexpr std::uint8_t kDrawFlipHorizontal = 1;
constexpr std::uint8_t kDrawFlipVertical = 2;
constexpr std::uint8_t kDrawFlipDiagonal = 4;

struct MapCells {
    unsigned width = 0;                    // positions a row
    unsigned height = 0;                   // rows
    unsigned cell_width = 0;               // pixels, at least 1
    unsigned cell_height = 0;              // pixels, at least 1
    std::vector<std::uint16_t> cells;      // row by row: a cell index or kNoCell
    std::vector<std::uint8_t> flips = {};  // empty, or each position's kDrawFlip bits
};

// Tiles, each a block of RGBA8 pixels: of one size, or (a cell list over
// tilesets of several) each of its own, the set's size then the largest.
class TileSource {
public:
    virtual ~TileSource() = default;
    virtual unsigned tile_width() const = 0;
    virtual unsigned tile_height() const = 0;
    virtual int offset_x() const { return 0; }
    virtual int offset_y() const { return 0; }  // the largest, where tiles have several
    virtual int least_offset_y() const { return offset_y(); }
    // Tile `index`'s own size and offset.
    virtual unsigned width_of(unsigned) const { return tile_width(); }
    virtual unsigned height_of(unsigned) const { return tile_height(); }
    virtual int offset_x_of(unsigned) const { return offset_x(); }
    virtual int offset_y_of(unsigned) const { return offset_y(); }
    // Row `row` (below height_of(index)) of tile `index`: width_of(index)
    // × 4 bytes, valid until the next call; null where the tile is clear.
    virtual const std::uint8_t* tile_row(unsigned index, unsigned row) = 0;
};

// Takes one finished row of pixels; false stops the drawing.
using PixelRowSink = std::function<bool(const std::uint8_t* rgba)>;

// The picture is width × cell_width by height × cell_height pixels (a tile
// flipped diagonally must be square); what
// falls outside it is cut off. A pixel no tile covers is (0, 0, 0, 0), and so
// is every fully transparent one. False when `sink` refused a row.
bool draw_map(const MapCells& map, TileSource& tiles, const PixelRowSink& sink);

// `over` drawn over `under`, `count` pixels, as straight (not premultiplied)
// RGBA8: an opaque pixel replaces, a clear one leaves, others blend.
void draw_pixels_over(std::uint8_t* under, const std::uint8_t* over, std::size_t count);
