// The grid of a tileset image, and its colour key applied once.
#include "picture/tile_sheet.h"

namespace {
// Whole tiles along one side of the image.
unsigned tiles_along(unsigned image_size, unsigned tile_size, unsigned spacing, unsigned margin)
{
    if (image_size < margin + tile_size)
        return 0;
    // The last tile needs no spacing after it, hence the tile taken off first and the 1 added. 70
    // pixels with margin 1, spacing 2 and tiles of 16 give 53 / 18 + 1 = 3.
    return (image_size - margin - tile_size) / (tile_size + spacing) + 1;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void apply_key(RgbaImage& image, const std::array<std::uint8_t, 3>& key)
{
    std::uint8_t* pixel = image.pixels.data();
    for (std::size_t i = 0, n = image.pixels.size() / 4; i < n; ++i, pixel += 4)
        if (pixel[3] == 255 && pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2])
            pixel[3] = 0;
}
}  // namespace

std::optional<std::array<std::uint8_t, 3>> parse_trans_colour(const std::string& text)
{
    const std::size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    if (text.size() != start + 6)
        return std::nullopt;
    std::array<std::uint8_t, 3> colour{};
    for (unsigned c = 0; c < 3; ++c) {
        const int high = hex_digit(text[start + 2 * c]);
        const int low = hex_digit(text[start + 2 * c + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Two digits make a byte: "ff" is 15 × 16 + 15 = 255, "80" is 128.
        colour[c] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return colour;
}

// The count of 0 given to `marks_` leaves it no numbered tiles, so what it returns is the marked
// one.
SheetTiles::SheetTiles(const SheetGrid& grid, RgbaImage image)
    : grid_(grid), image_(std::move(image)), marks_(grid.tile_width, grid.tile_height, 0)
{
    if (grid_.key)
        apply_key(image_, *grid_.key);
    columns_ = tiles_along(image_.width, grid_.tile_width, grid_.spacing, grid_.margin);
    const unsigned rows = tiles_along(image_.height, grid_.tile_height, grid_.spacing, grid_.margin);
    image_tiles_ = columns_ * rows;
    count_ = grid_.tile_count != 0 ? grid_.tile_count : image_tiles_;
}

const std::uint8_t* SheetTiles::tile_row(unsigned index, unsigned row)
{
    if (index >= count_)
        return marks_.tile_row(index, row);
    // Also keeps the divisions below from a `columns_` of 0, since an image too small for one tile
    // has `image_tiles_` 0.
    if (index >= image_tiles_)
        return nullptr;
    // With 3 columns, margin 1, spacing 2 and tiles of 16, index 4 is column 1 of row 1: left 19,
    // top 19.
    const std::size_t left = grid_.margin + std::size_t{index % columns_} * (grid_.tile_width + grid_.spacing);
    const std::size_t top = grid_.margin + std::size_t{index / columns_} * (grid_.tile_height + grid_.spacing);
    return &image_.pixels[((top + row) * image_.width + left) * 4];
}
