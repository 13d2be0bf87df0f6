// Tiles packed into a texture of pages (texture_pages.h): each tile's
// pixels once, identical tiles sharing one rectangle, the rectangles in
// order of first use, left to right and top to bottom in a page, page
// after page. A texture of one page is as small as its rectangles; one of
// several is four pages across at most, each page whole.
#pragma once

#include "picture/cell_tiles.h"
#include "picture/png_codec.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TexturePacker {
public:
    // Tiles of `width` × `height` pixels, each at most a page.
    TexturePacker(unsigned width, unsigned height);
    // Where the tile of these pixels (width × height × 4 bytes, RGBA rows)
    // stands; false when the texture holds no more rectangles (32 pages).
    bool place(const std::string& pixels, CellPlace& place);
    std::size_t rectangles() const { return tiles_.size(); }
    unsigned pages() const;
    // The most rectangles the pages hold.
    std::size_t capacity() const { return std::size_t{across_} * down_ * kLargestPageCount; }
    // The texture, the rectangles drawn into it, the rest clear.
    RgbaImage texture() const;

private:
    unsigned width_;
    unsigned height_;
    unsigned across_;  // rectangles along a page's row
    unsigned down_;
    std::vector<const std::string*> tiles_;  // in place order; each a key of `placed_`
    std::map<std::string, CellPlace> placed_;
};
