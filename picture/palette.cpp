// The palette's colours in whole numbers, and a 3 × 5 pixel font of the
// sixteen hex digits.
#include "picture/palette.h"

#include <algorithm>
#include <cstring>

namespace {
// Gives indexes well-spread colours and draws numbers in hex, either centred on a coloured tile or
// on a small label box. Everything is produced one pixel row at a time into RGBA8 memory.
// NumberedTiles fills its single row buffer from palette_colour and the digit font, and
// numbered_tile_sheet copies those rows into a whole image. Labels are clipped to the row they are
// drawn on, while tile drawing relies on the tile's own width.
constexpr unsigned kGlyphWidth = 3;
constexpr unsigned kGlyphHeight = 5;
constexpr unsigned kNumberWidth = 2 * kGlyphWidth + 1;  // two digits and a gap
// The centred number is 7 by 5 pixels, and a smaller tile would make the unsigned centring in
// draw_number_row wrap.
constexpr unsigned kSmallestNumberedTile = 8;
static_assert(kLabelHeight == kGlyphHeight + 2, "a label is its digits and a pixel around them");

// Each digit as five rows of three pixels, the leftmost the highest bit.
constexpr std::uint8_t kGlyphs[16][kGlyphHeight] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
};

constexpr std::array<std::uint8_t, 4> kBlack = {0, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kWhite = {255, 255, 255, 255};

// Checks no bounds: x must be within the row. put_within is the variant for positions that may
// fall outside.
void put(std::uint8_t* row, unsigned x, const std::array<std::uint8_t, 4>& colour)
{
    std::memcpy(row + 4 * x, colour.data(), 4);
}

// Dark digits on a light colour, light ones on a dark colour.
const std::array<std::uint8_t, 4>& ink_on(const std::array<std::uint8_t, 4>& colour)
{
    // The weights add up to 1000, so the threshold is a brightness of 128 out of 255. Colour (255,
    // 76, 76) gives 129521 and gets black digits.
    const unsigned luma = 299u * colour[0] + 587u * colour[1] + 114u * colour[2];
    return luma >= 128000u ? kBlack : kWhite;
}

void draw_number_row(unsigned index, unsigned width, unsigned height, unsigned row,
                     const std::array<std::uint8_t, 4>& ink, std::uint8_t* pixels)
{
    // In a 16 by 16 tile the digits take rows 5 to 9 and start at column 4.
    const unsigned top = (height - kGlyphHeight) / 2;
    if (row < top || row >= top + kGlyphHeight)
        return;
    const unsigned left = (width - kNumberWidth) / 2;
    // Only the low eight bits are shown: 0x2A gives 2 and 10.
    const unsigned digits[2] = {index >> 4 & 15, index & 15};
    for (unsigned d = 0; d < 2; ++d) {
        const std::uint8_t bits = kGlyphs[digits[d]][row - top];
        for (unsigned x = 0; x < kGlyphWidth; ++x)
            if (bits & (4u >> x))
                put(pixels, left + d * (kGlyphWidth + 1) + x, ink);
    }
}

// x is signed so that a label hanging off the left edge loses its outer pixels instead of wrapping
// to a huge offset.
void put_within(std::uint8_t* row, long x, unsigned width, const std::array<std::uint8_t, 4>& colour)
{
    if (x >= 0 && x < static_cast<long>(width))
        put(row, static_cast<unsigned>(x), colour);
}

void draw_mark_row(unsigned width, unsigned height, unsigned row, std::uint8_t* pixels)
{
    for (unsigned x = 0; x < width; ++x)
        put(pixels, x, kMarkColour);
    // The two diagonals, scaled to the tile.
    const unsigned across = static_cast<unsigned>(std::uint64_t{row} * width / height);
    put(pixels, std::min(across, width - 1), kBlack);
    put(pixels, width - 1 - std::min(across, width - 1), kBlack);
}
}  // namespace

std::array<std::uint8_t, 4> palette_colour(unsigned index)
{
    static constexpr unsigned kValues[3] = {255, 204, 153};
    // Brightness cycles through three levels while the hue moves 137 degrees a step. As 137 and
    // 360 share no factor, a hue comes back only after 360 indexes.
    const unsigned value = kValues[index % 3];
    const unsigned saturation = 179;  // 70 % of 255
    const unsigned hue = index * 137 % 360;
    const unsigned sector = hue / 60;
    const unsigned within = (hue % 60) * 255 / 60;  // how far into the sector, of 255
    // The weakest channel. Falling starts at the full value and sinks to this across a sector, and
    // rising does the reverse, so the colours join up at sector borders. Index 1 has hue 137,
    // sector 2 and within 72, which gives (60, 204, 101).
    const unsigned low = value * (255 - saturation) / 255;
    const unsigned falling = value * (255 - saturation * within / 255) / 255;
    const unsigned rising = value * (255 - saturation * (255 - within) / 255) / 255;
    unsigned rgb[3];
    switch (sector) {
    case 0: rgb[0] = value, rgb[1] = rising, rgb[2] = low; break;
    case 1: rgb[0] = falling, rgb[1] = value, rgb[2] = low; break;
    case 2: rgb[0] = low, rgb[1] = value, rgb[2] = rising; break;
    case 3: rgb[0] = low, rgb[1] = falling, rgb[2] = value; break;
    case 4: rgb[0] = rising, rgb[1] = low, rgb[2] = value; break;
    default: rgb[0] = value, rgb[1] = low, rgb[2] = falling; break;
    }
    return {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), static_cast<std::uint8_t>(rgb[2]),
            255};
}

void draw_label_row(unsigned value, unsigned digits, const std::array<std::uint8_t, 4>& colour, unsigned row, long left,
                    unsigned width, std::uint8_t* pixels)
{
    const long box = label_width(digits);
    // The box is filled on each row, so the first and last rows, which hold no digit pixels, form
    // its border.
    for (long x = 0; x < box; ++x)
        put_within(pixels, left + x, width, colour);
    if (row < 1 || row > kGlyphHeight)
        return;
    const std::array<std::uint8_t, 4>& ink = ink_on(colour);
    for (unsigned d = 0; d < digits; ++d) {
        // Highest digit first. Bits above the given digits are dropped, so 0x123 with two digits
        // reads 23.
        const unsigned digit = value >> (4 * (digits - 1 - d)) & 15;
        const std::uint8_t bits = kGlyphs[digit][row - 1];
        // The leftmost pixel is bit 4; a row value of 6 sets the left and middle pixels.
        for (unsigned x = 0; x < kGlyphWidth; ++x)
            if (bits & (4u >> x))
                put_within(pixels, left + 1 + d * (kGlyphWidth + 1) + x, width, ink);
    }
}

NumberedTiles::NumberedTiles(unsigned width, unsigned height, unsigned count)
    : width_(width), height_(height), count_(count), row_(std::size_t{width} * 4)
{
}

// The pointer leads to the one row buffer, which the next call overwrites, and is never null. An
// index past the count or the palette gets the marked tile.
const std::uint8_t* NumberedTiles::tile_row(unsigned index, unsigned row)
{
    std::uint8_t* pixels = row_.data();
    if (index >= count_ || index >= kPaletteTiles) {
        draw_mark_row(width_, height_, row, pixels);
        return pixels;
    }
    const std::array<std::uint8_t, 4> colour = palette_colour(index);
    for (unsigned x = 0; x < width_; ++x)
        put(pixels, x, colour);
    if (width_ >= kSmallestNumberedTile && height_ >= kSmallestNumberedTile)
        draw_number_row(index, width_, height_, row, ink_on(colour), pixels);
    return pixels;
}

RgbaImage numbered_tile_sheet(unsigned tile_width, unsigned tile_height, unsigned columns)
{
    RgbaImage sheet;
    // Rounded up, so a last row that is not full keeps clear tiles at its end. columns must be at
    // least 1.
    const unsigned rows = (kPaletteTiles + columns - 1) / columns;
    sheet.width = tile_width * columns;
    sheet.height = tile_height * rows;
    sheet.pixels.assign(std::size_t{sheet.width} * sheet.height * 4, 0);
    NumberedTiles tiles(tile_width, tile_height);
    for (unsigned index = 0; index < kPaletteTiles; ++index) {
        const std::size_t left = std::size_t{index % columns} * tile_width;
        const std::size_t top = std::size_t{index / columns} * tile_height;
        // Each row is copied out at once, before the next tile_row call reuses the buffer.
        for (unsigned row = 0; row < tile_height; ++row)
            std::memcpy(&sheet.pixels[((top + row) * sheet.width + left) * 4], tiles.tile_row(index, row),
                        std::size_t{tile_width} * 4);
    }
    return sheet;
}
