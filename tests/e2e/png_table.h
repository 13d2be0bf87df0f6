// What tiledump's picture tests share: images made in memory, a tileset
// around one, a two-position map, a row of a refused drawing and the
// fixtures, so that a platform's own cases live in its own file.
#pragma once

#include "picture/png_codec.h"
#include "support/run_program.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace png_rows {
using Pixel = std::array<std::uint8_t, 4>;

// An image of `width` × `height` pixels, each `colour_at(x, y)`.
template <typename ColourAt> std::string png_of(std::uint32_t width, std::uint32_t height, ColourAt colour_at)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Pixel pixel = colour_at(x, y);
            image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
        }
    return encode_png(image);
}

inline Pixel pixel_at(const RgbaImage& image, std::uint32_t x, std::uint32_t y)
{
    const std::size_t at = (std::size_t{y} * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

inline std::string tsx(const std::string& inside, const std::string& attributes = "tilewidth=\"4\" tileheight=\"4\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"t\" " + attributes + ">\n" +
           inside + "</tileset>\n";
}

inline const std::string kImage = " <image source=\"img.png\"/>\n";
// A 2 × 1 map of 4 × 4 cells: cell 0, then a blank.
inline const std::string kMap = bytes({0x23, 0, 0, 0, 2, 1, 4, 4, 0, 0, 0xFF, 0xFF});
// One cell of 4 × 4 pixels at u 0, v 0.
inline const std::string kCel = bytes({0x22, 3, 0, 0, 1, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0});

struct PngFault {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // made before the run
    std::vector<std::string> args;
    int status;
    std::string err_has;
};

class TiledumpPngFault : public ScratchDirTest<testing::TestWithParam<PngFault>> {};

inline const std::vector<std::string> kDraw = {"--png", "-o", "p.png", "--tileset", "t.tsx", "m.bgd"};

class TiledumpPng : public ScratchDirTest<> {
protected:
    RgbaImage picture(const std::string& name) const { return decode_png(read_whole_file(dir_ / name)); }
};
}  // namespace png_rows
