// Cells cut from an image by their u, v; their overlaps counted over the
// places; the image drawn with their rectangles.
#include "picture/cell_tiles.h"

#include "picture/palette.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr unsigned kPlaces = 256;  // u and v are bytes

// Cells whose places lie in [u0, u1] × [v0, v1], from a table of running sums.
unsigned cells_within(const std::vector<unsigned>& sums, long u0, long v0, long u1, long v1)
{
    const auto at = [&sums](long u, long v) -> long {
        return u < 0 || v < 0 ? 0 : sums[static_cast<std::size_t>(v) * kPlaces + static_cast<std::size_t>(u)];
    };
    return static_cast<unsigned>(at(u1, v1) - at(u0 - 1, v1) - at(u1, v0 - 1) + at(u0 - 1, v0 - 1));
}

bool overlap(const CellPlace& a, const CellPlace& b, unsigned width, unsigned height)
{
    const unsigned across = a.u > b.u ? a.u - b.u : b.u - a.u;
    const unsigned down = a.v > b.v ? a.v - b.v : b.v - a.v;
    return across < width && down < height;
}

unsigned label_digits(std::size_t cells) { return cells > 256 ? 4 : 2; }

// Row `y` of a cell's outline, and its label where the cell holds one.
void draw_cell_row(const CellPlace& place, unsigned width, unsigned height, unsigned number, unsigned digits,
                   const std::array<std::uint8_t, 4>& colour, unsigned y, unsigned row_width, std::uint8_t* row)
{
    const unsigned within = y - place.v;
    const bool edge = within == 0 || within == height - 1;
    for (unsigned x = 0; x < width; ++x)
        if (edge || x == 0 || x == width - 1)
            std::memcpy(row + std::size_t{place.u + x} * 4, colour.data(), 4);
    if (width >= label_width(digits) && height >= kLabelHeight && within < kLabelHeight)
        draw_label_row(number, digits, colour, within, place.u, row_width, row);
}
}  // namespace

CellTiles::CellTiles(RgbaImage image, unsigned width, unsigned height, std::vector<CellPlace> places)
    : image_(std::move(image)), width_(width), height_(height), places_(std::move(places)),
      row_(std::size_t{width} * 4), marks_(width, height, 0)
{
}

const std::uint8_t* CellTiles::tile_row(unsigned index, unsigned row)
{
    if (index >= places_.size())
        return marks_.tile_row(index, row);
    const CellPlace& place = places_[index];
    const std::size_t y = std::size_t{place.v} + row;
    if (y >= image_.height || place.u >= image_.width)
        return nullptr;
    const std::uint8_t* from = &image_.pixels[(y * image_.width + place.u) * 4];
    if (place.u + width_ <= image_.width)
        return from;
    // The part within the image; the rest clear.
    const std::size_t inside = image_.width - place.u;
    std::fill(row_.begin(), row_.end(), std::uint8_t{0});
    std::memcpy(row_.data(), from, inside * 4);
    return row_.data();
}

bool reaches_past(const CellPlace& place, unsigned width, unsigned height, unsigned image_width, unsigned image_height)
{
    return place.u + width > image_width || place.v + height > image_height;
}

std::vector<bool> overlapping_cells(const std::vector<CellPlace>& places, unsigned width, unsigned height)
{
    std::vector<unsigned> sums(kPlaces * kPlaces, 0);
    for (const CellPlace& place : places)
        ++sums[std::size_t{place.v} * kPlaces + place.u];
    for (unsigned v = 0; v < kPlaces; ++v)
        for (unsigned u = 0; u < kPlaces; ++u) {
            const std::size_t at = std::size_t{v} * kPlaces + u;
            sums[at] += (u > 0 ? sums[at - 1] : 0) + (v > 0 ? sums[at - kPlaces] : 0) -
                        (u > 0 && v > 0 ? sums[at - kPlaces - 1] : 0);
        }
    std::vector<bool> overlapping(places.size(), false);
    const long last = kPlaces - 1;
    for (std::size_t cell = 0; cell < places.size(); ++cell) {
        const long u = places[cell].u;
        const long v = places[cell].v;
        const long across = width;
        const long down = height;
        // Itself, and any other whose place lies closer than a cell's size.
        overlapping[cell] = cells_within(sums, std::max(u - across + 1, 0L), std::max(v - down + 1, 0L),
                                         std::min(u + across - 1, last), std::min(v + down - 1, last)) > 1;
    }
    return overlapping;
}

std::size_t first_overlapping(const std::vector<CellPlace>& places, std::size_t cell, unsigned width, unsigned height)
{
    for (std::size_t other = 0; other < places.size(); ++other)
        if (other != cell && overlap(places[cell], places[other], width, height))
            return other;
    return places.size();
}

CelPicture cel_picture_size(const RgbaImage& image, const std::vector<CellPlace>& places, unsigned width,
                            unsigned height)
{
    CelPicture size{image.width, image.height};
    for (const CellPlace& place : places) {
        size.width = std::max(size.width, place.u + width);
        size.height = std::max(size.height, place.v + height);
    }
    return size;
}

bool draw_cel_picture(const RgbaImage& image, const std::vector<CellPlace>& places, unsigned width, unsigned height,
                      const std::vector<bool>& marked, const PixelRowSink& sink)
{
    const CelPicture size = cel_picture_size(image, places, width, height);
    const unsigned digits = label_digits(places.size());
    std::vector<std::uint8_t> row(std::size_t{size.width} * 4);
    for (unsigned y = 0; y < size.height; ++y) {
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        if (y < image.height)
            std::memcpy(row.data(), &image.pixels[std::size_t{y} * image.width * 4], std::size_t{image.width} * 4);
        // No cell reaches below its largest v and height: the rest of a tall
        // image is copied alone.
        for (std::size_t cell = 0; y < kPlaces + height && cell < places.size(); ++cell) {
            const CellPlace& place = places[cell];
            if (y < place.v || y >= place.v + height)
                continue;
            const unsigned number = static_cast<unsigned>(cell);
            draw_cell_row(place, width, height, number, digits,
                          marked[cell] ? kMarkColour : palette_colour(number % kPaletteTiles), y, size.width,
                          row.data());
        }
        if (!sink(row.data()))
            return false;
    }
    return true;
}
