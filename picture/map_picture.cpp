// One pixel row at a time: only the map rows whose tiles reach it are drawn.
#include "picture/map_picture.h"

#include <algorithm>
#include <cstring>

namespace {
std::uint8_t blend_channel(unsigned over, unsigned over_alpha, unsigned under, unsigned under_part, unsigned alpha)
{
    return static_cast<std::uint8_t>((over * over_alpha * 255 + under * under_part + alpha * 255 / 2) / (alpha * 255));
}

// a / b rounded down, for b > 0.
long floor_div(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The first and last map rows whose tiles cover pixel row `y`, as a
// half-open range (empty when none does).
void rows_reaching(const MapCells& map, const TileSource& tiles, long y, long& first, long& end)
{
    // The tile of map row r covers [(r + 1) × ch − th + oy, (r + 1) × ch + oy):
    // r + 1 > (y − oy) / ch and (r + 1) × ch ≤ y − oy + th, for the tallest
    // tile and each offset.
    const long ch = map.cell_height;
    const long th = tiles.tile_height();
    first = std::max(floor_div(y - tiles.offset_y(), ch), 0L);
    end = std::min(floor_div(y - tiles.least_offset_y() + th, ch), static_cast<long>(map.height));
}

// Row `tile_row` of a tile as its flips turn it, into `turned`; null where
// the whole row is clear.
const std::uint8_t* turned_row(TileSource& tiles, unsigned cell, unsigned tile_row, std::uint8_t flips,
                               std::vector<std::uint8_t>& turned)
{
    const unsigned width = tiles.width_of(cell);
    const unsigned height = tiles.height_of(cell);
    turned.assign(std::size_t{width} * 4, 0);
    bool any = false;
    for (unsigned x = 0; x < width; ++x) {
        unsigned from_x = (flips & kDrawFlipHorizontal) ? width - 1 - x : x;
        unsigned from_y = (flips & kDrawFlipVertical) ? height - 1 - tile_row : tile_row;
        if (flips & kDrawFlipDiagonal)
            std::swap(from_x, from_y);
        const std::uint8_t* source = tiles.tile_row(cell, from_y);
        if (source) {
            std::memcpy(&turned[std::size_t{x} * 4], source + std::size_t{from_x} * 4, 4);
            any = true;
        }
    }
    return any ? turned.data() : nullptr;
}

void draw_tiles_of_row(const MapCells& map, TileSource& tiles, long map_row, long y, std::uint8_t* row,
                       std::vector<std::uint8_t>& turned)
{
    const long bottom = (map_row + 1) * static_cast<long>(map.cell_height);
    const long picture_width = static_cast<long>(map.width) * map.cell_width;
    for (unsigned x = 0; x < map.width; ++x) {
        const std::uint16_t cell = map.cells[static_cast<std::size_t>(map_row) * map.width + x];
        if (cell == kNoCell)
            continue;
        // Anchored at the bottom left of its cell, each tile by its own size.
        const long tile_height = tiles.height_of(cell);
        const long tile_row = y - (bottom - tile_height + tiles.offset_y_of(cell));
        if (tile_row < 0 || tile_row >= tile_height)
            continue;
        const long tile_width = tiles.width_of(cell);
        const long left = static_cast<long>(x) * map.cell_width + tiles.offset_x_of(cell);
        const long from = std::max(left, 0L);
        const long to = std::min(left + tile_width, picture_width);
        if (from >= to)
            continue;
        const std::size_t at = static_cast<std::size_t>(map_row) * map.width + x;
        const std::uint8_t flips = map.flips.empty() ? 0 : map.flips[at];
        const std::uint8_t* pixels = flips ? turned_row(tiles, cell, static_cast<unsigned>(tile_row), flips, turned)
                                           : tiles.tile_row(cell, static_cast<unsigned>(tile_row));
        if (pixels)
            draw_pixels_over(row + from * 4, pixels + (from - left) * 4, static_cast<std::size_t>(to - from));
    }
}
}  // namespace

void draw_pixels_over(std::uint8_t* under, const std::uint8_t* over, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, under += 4, over += 4) {
        const unsigned over_alpha = over[3];
        if (over_alpha == 255) {
            std::memcpy(under, over, 4);
        } else if (over_alpha != 0) {
            const unsigned under_part = under[3] * (255 - over_alpha);  // of 255 × 255
            const unsigned alpha = over_alpha + (under_part + 127) / 255;
            for (int c = 0; c < 3; ++c)
                under[c] = blend_channel(over[c], over_alpha, under[c], under_part, alpha);
            under[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

bool draw_map(const MapCells& map, TileSource& tiles, const PixelRowSink& sink)
{
    const std::size_t row_bytes = std::size_t{map.width} * map.cell_width * 4;
    std::vector<std::uint8_t> row(row_bytes);
    std::vector<std::uint8_t> turned;
    const long height = static_cast<long>(map.height) * map.cell_height;
    for (long y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        long first = 0;
        long end = 0;
        rows_reaching(map, tiles, y, first, end);
        for (long map_row = first; map_row < end; ++map_row)
            draw_tiles_of_row(map, tiles, map_row, y, row.data(), turned);
        // A clear pixel keeps no colour: every clear pixel is the same bytes.
        for (std::size_t at = 0; at < row_bytes; at += 4)
            if (row[at + 3] == 0)
                std::memset(&row[at], 0, 4);
        if (!sink(row.data()))
            return false;
    }
    return true;
}
