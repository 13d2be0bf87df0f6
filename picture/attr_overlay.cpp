// The tint blended over the drawn pixels, the label drawn opaque.
#include "picture/attr_overlay.h"

#include "picture/palette.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::uint8_t kTintAlpha = 128;  // half over: the tile stays seen

void tint(std::uint8_t* pixels, std::size_t count, std::array<std::uint8_t, 4> colour)
{
    // The parameter is a copy, so the caller's colour keeps its own alpha for the label.
    colour[3] = kTintAlpha;
    for (std::size_t i = 0; i < count; ++i)
        draw_pixels_over(pixels + i * 4, colour.data(), 1);
}
}  // namespace

void overlay_attr_row(const MapCells& map, const AttrValues& attr, unsigned y, std::uint8_t* row)
{
    // With cells 32 high, picture row 40 is row 8 within map row 1.
    const unsigned map_row = y / map.cell_height;
    const unsigned within = y % map.cell_height;
    const unsigned row_width = map.width * map.cell_width;
    const unsigned label = label_width(attr.digits);
    // This must be tested before label_top is used: in a cell lower than the label, that unsigned
    // subtraction wraps round.
    const bool labelled = map.cell_width >= label && map.cell_height >= kLabelHeight;
    // At the bottom right, clear of a numbered tile's number in the middle.
    const unsigned label_top = map.cell_height - kLabelHeight;
    for (unsigned x = 0; x < map.width; ++x) {
        const std::size_t at = std::size_t{map_row} * map.width + x;
        // A position beyond the end of the values counts as 0, which leaves its pixels untouched.
        const unsigned value = at < attr.values.size() ? attr.values[at] : 0;
        if (value == 0)
            continue;
        // Values that differ by a multiple of kPaletteTiles share a colour.
        const std::array<std::uint8_t, 4> colour = palette_colour(value % kPaletteTiles);
        std::uint8_t* cell = row + std::size_t{x} * map.cell_width * 4;
        tint(cell, map.cell_width, colour);
        if (labelled && within >= label_top && within < label_top + kLabelHeight)
            draw_label_row(value, attr.digits, colour, within - label_top,
                           static_cast<long>((x + 1) * map.cell_width - label), row_width, row);
    }
}

PixelRowSink with_attr_overlay(const MapCells& map, const AttrValues& attr, const PixelRowSink& sink)
{
    // The map and values are held by reference and must outlive the returned sink. Its row counter
    // is never reset, so feed it one picture's rows from the top and make a new sink for the next.
    return [&map, &attr, sink, y = 0u, row = std::vector<std::uint8_t>(std::size_t{map.width} * map.cell_width * 4)](
               const std::uint8_t* rgba) mutable {
        std::copy(rgba, rgba + row.size(), row.begin());
        overlay_attr_row(map, attr, y++, row.data());
        return sink(row.data());
    };
}
