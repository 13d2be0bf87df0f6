// Small images the picture tests cut and look into.
#pragma once

#include "picture/png_codec.h"

#include <array>
#include <cstdint>

namespace test_images {
using Pixel = std::array<std::uint8_t, 4>;

// An image whose pixel (x, y) is (x, y, 9, 255).
inline RgbaImage gradient(unsigned width, unsigned height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(), {std::uint8_t(x), std::uint8_t(y), 9, 255});
    return image;
}

inline Pixel at(const std::uint8_t* row, unsigned x)
{
    return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
}
}  // namespace test_images
