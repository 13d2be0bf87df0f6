// Makes examples/tiles.png, the example tileset's image: nine tiles of 16 x
// 16 pixels in three columns, a stone wall around a room (four corners, four
// sides, each lit from the top left, shaded where it meets the floor) and a
// crate. Run with an output name to write it, or with --compare NAME to
// tell whether NAME holds the same pixels (the tests do, so that the image
// and this file never part).
#include "picture/png_codec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {
using Colour = std::array<int, 3>;
constexpr unsigned kTile = 16;
constexpr unsigned kColumns = 3;

enum Tile { top_left, top, top_right, left, right, crate, bottom_left, bottom, bottom_right };

// Which sides of a wall tile face the room.
struct Faces {
    bool top, bottom, left, right;
};

Faces faces_of(unsigned tile)
{
    switch (tile) {
    case top_left: return {false, true, false, true};
    case top: return {false, true, false, false};
    case top_right: return {false, true, true, false};
    case left: return {false, false, false, true};
    case right: return {false, false, true, false};
    case bottom_left: return {true, false, false, true};
    case bottom: return {true, false, false, false};
    default: return {true, false, true, false};  // bottom_right
    }
}

Colour shade(Colour colour, int by)
{
    for (int& channel : colour)
        channel = channel + by < 0 ? 0 : channel + by > 255 ? 255 : channel + by;
    return colour;
}

// Bricks of 8 x 4 pixels, every other row shifted by half a brick.
Colour stone(unsigned tile, unsigned x, unsigned y)
{
    const Colour mortar = {58, 56, 70};
    if (y % 4 == 3 || (x + (y / 4 % 2) * 4) % 8 == 7)
        return mortar;
    const Colour brick = {118, 124, 150};
    const int grain = static_cast<int>((x * 7 + y * 13 + (x / 8 + y / 4) * 5) % 5) * 4 - 8;
    Colour colour = shade(brick, grain);
    if (y % 4 == 0 || (x + (y / 4 % 2) * 4) % 8 == 0)
        colour = shade(colour, 24);  // each brick's lit top left
    const Faces faces = faces_of(tile);
    const unsigned from_room = std::min({faces.top ? y : 99u, faces.bottom ? kTile - 1 - y : 99u, faces.left ? x : 99u,
                                         faces.right ? kTile - 1 - x : 99u});
    if (from_room == 0)
        return {34, 30, 44};  // the edge the floor meets, and its shadow
    if (from_room < 3)
        colour = shade(colour, from_room == 1 ? -56 : -28);
    return colour;
}

// Planks in a frame, with a brace from corner to corner.
Colour crate_pixel(unsigned x, unsigned y)
{
    const Colour wood = {168, 112, 52};
    const Colour dark = {92, 56, 24};
    if (x == 0 || y == 0 || x == kTile - 1 || y == kTile - 1)
        return dark;
    if (x == 1 || y == 1 || x == kTile - 2 || y == kTile - 2)
        return shade(wood, 30);
    if (x == y || x + 1 == y || x == y + 1)
        return shade(wood, -40);
    return y % 5 == 0 ? shade(wood, -20) : shade(wood, static_cast<int>((x * 3 + y) % 4) * 4);
}

RgbaImage make_tiles()
{
    RgbaImage image;
    image.width = kColumns * kTile;
    image.height = 3 * kTile;
    for (unsigned y = 0; y < image.height; ++y)
        for (unsigned x = 0; x < image.width; ++x) {
            const unsigned tile = y / kTile * kColumns + x / kTile;
            const Colour colour = tile == crate ? crate_pixel(x % kTile, y % kTile) : stone(tile, x % kTile, y % kTile);
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
                                 static_cast<std::uint8_t>(colour[2]), 255});
        }
    return image;
}

int compare(const char* name, const RgbaImage& made)
{
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const RgbaImage stored = decode_png(bytes);
        if (stored.width == made.width && stored.height == made.height && stored.pixels == made.pixels)
            return 0;
    } catch (const PictureError& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
    std::fprintf(stderr, "%s is not the image make_tiles makes: run it with the name to remake it\n", name);
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    const RgbaImage image = make_tiles();
    if (argc == 3 && std::string(argv[1]) == "--compare")
        return compare(argv[2], image);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tiles OUT.png | --compare PNG\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    const std::string bytes = encode_png(image, PngContent::tiles);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
