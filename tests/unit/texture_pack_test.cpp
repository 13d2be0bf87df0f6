// Tiles packed into texture pages: each pixel block once, in order of first
// use, page after page, and the texture that holds them.
#include "picture/texture_pack.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A tile of 64 x 64 pixels, every byte `value`.
std::string tile_of(unsigned char value) { return std::string(64 * 64 * 4, static_cast<char>(value)); }

TEST(TexturePacker, PlacesEachTileOnceRowByRowThenPageByPage)
{
    TexturePacker packer(64, 64);
    EXPECT_EQ(packer.capacity(), 16u * 32u);
    CellPlace place;
    for (unsigned tile = 0; tile < 18; ++tile)
        ASSERT_TRUE(packer.place(tile_of(static_cast<unsigned char>(tile)), place));
    EXPECT_EQ(place, (CellPlace{64, 0, 1}));  // the 18th: the second of page 1
    ASSERT_TRUE(packer.place(tile_of(5), place));
    EXPECT_EQ(place, (CellPlace{64, 64, 0}));  // the same pixels as the sixth
    EXPECT_EQ(packer.rectangles(), 18u);
    EXPECT_EQ(packer.pages(), 2u);
    // Two pages side by side; page 1's second rectangle holds tile 17.
    const RgbaImage texture = packer.texture();
    EXPECT_EQ(texture.width, 512u);
    EXPECT_EQ(texture.height, 256u);
    EXPECT_EQ(texture.pixels[(10 * 512 + 256 + 64 + 3) * 4], 17);
    EXPECT_EQ(texture.pixels[(10 * 512 + 256 + 128 + 3) * 4], 0);  // past the rectangles: clear
}

TEST(TexturePacker, MakesATextureOfOnePageNoLargerThanItsRectanglesAndStopsAt32Pages)
{
    TexturePacker few(64, 64);
    CellPlace place;
    for (unsigned tile = 0; tile < 6; ++tile)
        ASSERT_TRUE(few.place(tile_of(static_cast<unsigned char>(tile + 1)), place));
    EXPECT_EQ(few.texture().width, 256u);
    EXPECT_EQ(few.texture().height, 128u);

    TexturePacker full(128, 128);
    for (unsigned tile = 0; tile < 128; ++tile)
        ASSERT_TRUE(full.place(std::string(128 * 128 * 4, static_cast<char>(tile)), place));
    EXPECT_EQ(full.pages(), 32u);
    EXPECT_FALSE(full.place(std::string(128 * 128 * 4 - 1, 'x') + "y", place));
    EXPECT_TRUE(full.place(std::string(128 * 128 * 4, static_cast<char>(3)), place));  // one it holds
    EXPECT_EQ(full.texture().width, 1024u);
    EXPECT_EQ(full.texture().height, 2048u);
}
}  // namespace
