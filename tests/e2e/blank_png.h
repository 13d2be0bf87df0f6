// A tileset's image that a test needs only to be there, of its size: a PNG
// of clear pixels.
#pragma once

#include "picture/png_codec.h"

#include <string>

inline std::string blank_png(unsigned width, unsigned height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t{width} * height * 4, 0);
    return encode_png(image);
}
