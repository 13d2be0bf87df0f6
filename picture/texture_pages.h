// How a cell's texture is cut into pages: 256 × 256 pixels each (u and v
// are bytes), numbered left to right, then top to bottom, as many across as
// the image is wide; a CEL record's tpn is the page, its u and v the place
// in it. An image of at most 256 × 256 pixels is page 0 alone.
#pragma once

#include <cstdint>

constexpr unsigned kPageSide = 256;
constexpr unsigned kLargestPageCount = 32;  // tpn is 5 bits

// The pages side by side in an image of `image_width` pixels (at least 1).
constexpr unsigned pages_across(std::uint32_t image_width)
{
    return image_width <= kPageSide ? 1u : static_cast<unsigned>((image_width + kPageSide - 1) / kPageSide);
}

// Where a page's top left stands in its image, in pixels.
struct PixelPoint {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};
constexpr PixelPoint page_origin(unsigned page, std::uint32_t image_width)
{
    const unsigned across = pages_across(image_width);
    return {(page % across) * kPageSide, (page / across) * kPageSide};
}

// The page that holds the pixel at `x`, `y` of an image `image_width` wide.
constexpr unsigned page_at(std::uint32_t x, std::uint32_t y, std::uint32_t image_width)
{
    return static_cast<unsigned>(y / kPageSide * pages_across(image_width) + x / kPageSide);
}
