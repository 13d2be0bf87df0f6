// Rectangles in pages, the same pixels found once through a map.
#include "picture/texture_pack.h"

#include "picture/texture_pages.h"

#include <algorithm>
#include <cstring>

namespace {
// Gives each distinct tile a slot, numbered in order of first use, and derives its page and
// position from that number. place fills `placed_`, keyed by the pixel bytes, and `tiles_`, which
// points at those keys; texture later walks `tiles_` and copies the pixels into one image.
constexpr unsigned kPagesAcross = 4;  // a texture of many pages: 1024 pixels wide
}

// Sides must be 1 to 256: a larger one gives 0 rectangles a page, by which pages() would divide.
TexturePacker::TexturePacker(unsigned width, unsigned height)
    : width_(width), height_(height), across_(kPageSide / width), down_(kPageSide / height)
{
}

bool TexturePacker::place(const std::string& pixels, CellPlace& place)
{
    const auto found = placed_.find(pixels);
    if (found != placed_.end()) {
        place = found->second;
        return true;
    }
    const std::size_t slot = tiles_.size();
    if (slot >= capacity())
        return false;
    const std::size_t per_page = std::size_t{across_} * down_;
    const auto within = static_cast<unsigned>(slot % per_page);
    // With 64 × 32 tiles a page is 4 across and 8 down, so slot 37 is number 5 of page 1, at x 64,
    // y 32.
    place = {within % across_ * width_, within / across_ * height_, static_cast<unsigned>(slot / per_page)};
    // Map keys stay at their address as the map grows, so the pointer remains valid and the pixels
    // are stored once.
    tiles_.push_back(&placed_.emplace(pixels, place).first->first);
    return true;
}

unsigned TexturePacker::pages() const
{
    const std::size_t per_page = std::size_t{across_} * down_;
    return static_cast<unsigned>((tiles_.size() + per_page - 1) / per_page);
}

RgbaImage TexturePacker::texture() const
{
    RgbaImage image;
    const unsigned pages = std::max(this->pages(), 1u);
    if (pages == 1) {
        // As small as the rectangles: a row of them, or whole rows.
        const auto count = static_cast<unsigned>(std::max<std::size_t>(tiles_.size(), 1));
        image.width = std::min(count, across_) * width_;
        image.height = ((count + across_ - 1) / across_) * height_;
    } else {
        image.width = std::min(pages, kPagesAcross) * kPageSide;
        // Rounded up to whole rows of pages: 5 pages make an image of 1024 × 512.
        image.height = ((pages + kPagesAcross - 1) / kPagesAcross) * kPageSide;
    }
    image.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
    for (const std::string* tile : tiles_) {
        const PixelPoint at = place_in_image(placed_.at(*tile), image.width);
        for (unsigned row = 0; row < height_; ++row)
            std::memcpy(&image.pixels[((std::size_t{at.y} + row) * image.width + at.x) * 4],
                        tile->data() + std::size_t{row} * width_ * 4, std::size_t{width_} * 4);
    }
    return image;
}
