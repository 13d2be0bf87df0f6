// Cells cut from an image by their u, v; their overlaps counted over the
// places; the image drawn with their rectangles.
#include "picture/cell_tiles.h"

#include "picture/palette.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// Cuts equal-sized cells out of an image by their places in its texture pages, finds which of them
// share pixels, and draws them outlined over the image or packed into a sheet. place_in_image
// turns a place into a pixel of the image, and the cutting, measuring and drawing all start from
// it. Overlaps are found for a whole page from running sums, or for one cell by comparing pairs,
// under the same rule of closeness. The u and v of a place must stay below 256, as they index the
// table of sums directly.
constexpr unsigned kPlaces = 256;  // u and v are bytes

// Cells whose places lie in [u0, u1] × [v0, v1], from a table of running sums.
unsigned cells_within(const std::vector<unsigned>& sums, long u0, long v0, long u1, long v1)
{
    // The count up to and including (u, v). A rectangle that starts at 0 asks for index -1, where
    // there is nothing to count.
    const auto at = [&sums](long u, long v) -> long {
        return u < 0 || v < 0 ? 0 : sums[static_cast<std::size_t>(v) * kPlaces + static_cast<std::size_t>(u)];
    };
    // The parts left of and above the rectangle are taken off, and the corner that both contain is
    // added back. For u from 5 to 35 the left part ends at u 4.
    return static_cast<unsigned>(at(u1, v1) - at(u0 - 1, v1) - at(u1, v0 - 1) + at(u0 - 1, v0 - 1));
}

// Cells at one place share one rectangle (a packed texture holds the same
// pixels once): only cells at other places closer than a cell overlap.
bool overlap(const CellPlace& a, const CellPlace& b, unsigned width, unsigned height)
{
    if (a == b || a.page != b.page)
        return false;
    // Larger minus smaller, because the unsigned difference would wrap the other way round.
    const unsigned across = a.u > b.u ? a.u - b.u : b.u - a.u;
    const unsigned down = a.v > b.v ? a.v - b.v : b.v - a.v;
    return across < width && down < height;
}

// Numbers start at 0, so 256 cells end at FF and the 257th is the first to need more than two
// digits.
unsigned label_digits(std::size_t cells) { return cells > 256 ? 4 : 2; }

// Row `y` of a cell's outline, and its label where the cell holds one.
void draw_cell_row(const PixelPoint& place, unsigned width, unsigned height, unsigned number, unsigned digits,
                   const std::array<std::uint8_t, 4>& colour, unsigned y, unsigned row_width, std::uint8_t* row)
{
    // The row must cross the cell or this wraps; draw_cel_picture skips the other cells. Nothing
    // here checks the right edge either: the row has to be as wide as cel_picture_size says.
    const unsigned within = y - place.y;
    const bool edge = within == 0 || within == height - 1;
    for (unsigned x = 0; x < width; ++x)
        if (edge || x == 0 || x == width - 1)
            std::memcpy(row + (std::size_t{place.x} + x) * 4, colour.data(), 4);
    // Drawn after the outline, so the label covers its top left corner. A cell too small for the
    // label gets the outline alone.
    if (width >= label_width(digits) && height >= kLabelHeight && within < kLabelHeight)
        draw_label_row(number, digits, colour, within, place.x, row_width, row);
}
// Each cell's place counted over the places of its page, then summed: the
// cells within a rectangle of a page are then four lookups.
std::vector<unsigned> running_sums(const std::vector<CellPlace>& places, unsigned page)
{
    std::vector<unsigned> sums(kPlaces * kPlaces, 0);
    for (const CellPlace& place : places)
        if (place.page == page)
            ++sums[std::size_t{place.v} * kPlaces + place.u];
    // With v and then u rising, the entries to the left, above and diagonally are finished sums
    // when they are read. The diagonal one is contained in both others, so it is subtracted once.
    for (unsigned v = 0; v < kPlaces; ++v)
        for (unsigned u = 0; u < kPlaces; ++u) {
            const std::size_t at = std::size_t{v} * kPlaces + u;
            sums[at] += (u > 0 ? sums[at - 1] : 0) + (v > 0 ? sums[at - kPlaces] : 0) -
                        (u > 0 && v > 0 ? sums[at - kPlaces - 1] : 0);
        }
    return sums;
}
}  // namespace

PixelPoint place_in_image(const CellPlace& place, std::uint32_t image_width)
{
    const PixelPoint page = page_origin(place.page, image_width);
    return {page.x + place.u, page.y + place.v};
}

std::vector<CellPlace> places_in(const RgbaImage& image, std::vector<CellPlace> places)
{
    if (image.width <= kPageSide && image.height <= kPageSide)
        for (CellPlace& place : places)
            place.page = 0;
    return places;
}

std::string page_named(const CellPlace& place)
{
    return place.page == 0 ? std::string() : ", page " + std::to_string(place.page);
}

// The places are read against image_, not the parameter already moved from, so image_ must stay
// declared before places_. The count of 0 given to marks_ makes each index it is asked for a
// marked tile.
CellTiles::CellTiles(RgbaImage image, unsigned width, unsigned height, std::vector<CellPlace> places)
    : image_(std::move(image)), width_(width), height_(height), places_(places_in(image_, std::move(places))),
      row_(std::size_t{width} * 4), marks_(width, height, 0)
{
}

const std::uint8_t* CellTiles::tile_row(unsigned index, unsigned row)
{
    if (index >= places_.size())
        return marks_.tile_row(index, row);
    const PixelPoint place = place_in_image(places_[index], image_.width);
    const std::size_t y = std::size_t{place.y} + row;
    // Null stands for a clear row, as TileSource lays down.
    if (y >= image_.height || place.x >= image_.width)
        return nullptr;
    const std::uint8_t* from = &image_.pixels[(y * image_.width + place.x) * 4];
    // A row wholly inside is handed out in place; one cut off at the right is built in row_, which
    // the next such call overwrites. In an image 100 wide, a 16 wide cell at x 90 has 10 pixels
    // copied and 6 left clear.
    if (std::size_t{place.x} + width_ <= image_.width)
        return from;
    // The part within the image; the rest clear.
    const std::size_t inside = image_.width - place.x;
    std::fill(row_.begin(), row_.end(), std::uint8_t{0});
    std::memcpy(row_.data(), from, inside * 4);
    return row_.data();
}

bool reaches_past(const CellPlace& place, unsigned width, unsigned height, unsigned image_width, unsigned image_height)
{
    const PixelPoint at = place_in_image(place, image_width);
    // Added in 64 bits so that a large size cannot wrap. A cell ending exactly on the edge does
    // not reach past it: 240 + 16 in a width of 256.
    return std::uint64_t{at.x} + width > image_width || std::uint64_t{at.y} + height > image_height;
}

std::vector<bool> overlapping_cells(const std::vector<CellPlace>& places, unsigned width, unsigned height)
{
    std::vector<bool> overlapping(places.size(), false);
    // Each table has 65536 entries, so one is built only for a page that some cell uses.
    std::vector<bool> page_used(kLargestPageCount, false);
    for (const CellPlace& place : places)
        page_used[place.page % kLargestPageCount] = true;
    const long last = kPlaces - 1;
    for (unsigned page = 0; page < kLargestPageCount; ++page) {
        if (!page_used[page])
            continue;
        const std::vector<unsigned> sums = running_sums(places, page);
        for (std::size_t cell = 0; cell < places.size(); ++cell) {
            if (places[cell].page != page)
                continue;
            // The window holds the places less than a cell away, cut to 0 to 255. For u 20 and a
            // width of 16 it runs from 5 to 35; a cell at 36 only touches this one.
            const long u = places[cell].u;
            const long v = places[cell].v;
            const long across = width;
            const long down = height;
            // Any whose place lies closer than a cell's size, those at its
            // own place (itself too) aside.
            overlapping[cell] = cells_within(sums, std::max(u - across + 1, 0L), std::max(v - down + 1, 0L),
                                             std::min(u + across - 1, last),
                                             std::min(v + down - 1, last)) > cells_within(sums, u, v, u, v);
        }
    }
    return overlapping;
}

std::size_t first_overlapping(const std::vector<CellPlace>& places, std::size_t cell, unsigned width, unsigned height)
{
    // Walks the places in order, with a cost that grows with their number for a single cell;
    // overlapping_cells suits asking about them all.
    for (std::size_t other = 0; other < places.size(); ++other)
        if (other != cell && overlap(places[cell], places[other], width, height))
            return other;
    return places.size();
}

CelPicture cel_picture_size(const RgbaImage& image, const std::vector<CellPlace>& places, unsigned width,
                            unsigned height)
{
    // Starting from the image's own size, the picture can only grow, so the image's rows always
    // fit in its rows.
    CelPicture size{image.width, image.height};
    for (const CellPlace& place : places) {
        const PixelPoint at = place_in_image(place, image.width);
        size.width = std::max(size.width, at.x + width);
        size.height = std::max(size.height, at.y + height);
    }
    return size;
}

bool draw_cel_picture(const RgbaImage& image, const std::vector<CellPlace>& places, unsigned width, unsigned height,
                      const std::vector<bool>& marked, const PixelRowSink& sink)
{
    const CelPicture size = cel_picture_size(image, places, width, height);
    const unsigned digits = label_digits(places.size());
    std::vector<PixelPoint> at;
    std::uint32_t lowest = 0;  // below it no cell reaches: the rest is copied alone
    // The pixel positions are worked out once here, as the loop below needs them again for each
    // row.
    for (const CellPlace& place : places) {
        at.push_back(place_in_image(place, image.width));
        lowest = std::max(lowest, at.back().y + height);
    }
    std::vector<std::uint8_t> row(std::size_t{size.width} * 4);
    for (unsigned y = 0; y < size.height; ++y) {
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        if (y < image.height)
            std::memcpy(row.data(), &image.pixels[std::size_t{y} * image.width * 4], std::size_t{image.width} * 4);
        // Cells are drawn in index order, so where two overlap the later one's outline and label
        // stay on top.
        for (std::size_t cell = 0; y < lowest && cell < places.size(); ++cell) {
            const PixelPoint& place = at[cell];
            if (y < place.y || y >= place.y + height)
                continue;
            const unsigned number = static_cast<unsigned>(cell);
            // The colours repeat after kPaletteTiles cells, while the label still carries the full
            // number. marked needs a flag for each cell.
            draw_cell_row(place, width, height, number, digits,
                          marked[cell] ? kMarkColour : palette_colour(number % kPaletteTiles), y, size.width,
                          row.data());
        }
        if (!sink(row.data()))
            return false;
    }
    return true;
}

RgbaImage cell_sheet(CellTiles& tiles, unsigned columns)
{
    const unsigned count = tiles.cell_count();
    // Kept between 1 and the number of cells, so the division below is sound even for 0 columns.
    // Ten cells at 4 columns give 3 rows; no cells give a sheet of one clear tile.
    const unsigned across = std::max(1u, std::min(columns, count));
    const unsigned down = std::max(1u, (count + across - 1) / across);
    const unsigned width = tiles.tile_width();
    const unsigned height = tiles.tile_height();
    RgbaImage sheet;
    sheet.width = across * width;
    sheet.height = down * height;
    sheet.pixels.assign(std::size_t{sheet.width} * sheet.height * 4, 0);
    for (unsigned cell = 0; cell < count; ++cell)
        for (unsigned row = 0; row < height; ++row) {
            const std::uint8_t* pixels = tiles.tile_row(cell, row);
            const std::size_t y = std::size_t{cell / across} * height + row;
            std::copy(pixels, pixels + std::size_t{width} * 4,
                      sheet.pixels.begin() +
                          static_cast<std::ptrdiff_t>((y * sheet.width + std::size_t{cell % across} * width) * 4));
        }
    return sheet;
}
