// The picture core on small images in memory: tiles cut from a sheet by
// Tiled's grid and key, a map drawn as Tiled draws it (anchored at the
// bottom left, offset, cut at the edges), and pixels drawn over pixels.
#include "picture/map_picture.h"
#include "picture/tile_sheet.h"

#include "unit/test_images.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {
using namespace test_images;

TEST(SheetTiles, CutsByMarginAndSpacingAndKeysOutItsColour)
{
    SheetGrid grid;
    grid.tile_width = 2;
    grid.tile_height = 2;
    grid.margin = 1;
    grid.spacing = 1;
    grid.key = std::array<std::uint8_t, 3>{4, 1, 9};
    SheetTiles tiles(grid, gradient(7, 4));  // 2 columns of whole tiles, 1 row
    EXPECT_EQ(tiles.tile_count(), 2u);
    EXPECT_EQ(at(tiles.tile_row(1, 0), 0), (Pixel{4, 1, 9, 0}));  // the key, now clear
    EXPECT_EQ(at(tiles.tile_row(1, 1), 1), (Pixel{5, 2, 9, 255}));
    EXPECT_EQ(at(tiles.tile_row(0, 0), 0), (Pixel{1, 1, 9, 255}));
}

TEST(SheetTiles, PastTheImageIsClearAndPastTheCountIsMarked)
{
    SheetGrid grid;
    grid.tile_width = 2;
    grid.tile_height = 2;
    grid.tile_count = 3;
    SheetTiles tiles(grid, gradient(2, 2));  // one tile in the image
    EXPECT_EQ(tiles.tile_row(2, 0), nullptr);
    EXPECT_NE(tiles.tile_row(3, 0), nullptr);
}

TEST(TransColour, IsSixHexDigitsWithOrWithoutAHash)
{
    EXPECT_EQ(parse_trans_colour("ff00Aa"), (std::array<std::uint8_t, 3>{255, 0, 170}));
    EXPECT_EQ(parse_trans_colour("#010203"), (std::array<std::uint8_t, 3>{1, 2, 3}));
    for (const char* text : {"", "red", "#ff00a", "ff00aag", "gg0000"})
        EXPECT_FALSE(parse_trans_colour(text)) << text;
}

// Tiles of 1 x 2 pixels: tile t is (t, row, 0, 255), offset as given.
class Strips : public TileSource {
public:
    Strips(int offset_x, int offset_y) : offset_x_(offset_x), offset_y_(offset_y) {}
    unsigned tile_width() const override { return 1; }
    unsigned tile_height() const override { return 2; }
    int offset_x() const override { return offset_x_; }
    int offset_y() const override { return offset_y_; }
    const std::uint8_t* tile_row(unsigned index, unsigned row) override
    {
        pixel_ = {std::uint8_t(index), std::uint8_t(row), 0, 255};
        return pixel_.data();
    }

private:
    int offset_x_;
    int offset_y_;
    Pixel pixel_{};
};

std::vector<std::vector<Pixel>> drawn(const MapCells& map, TileSource& tiles)
{
    std::vector<std::vector<Pixel>> rows;
    EXPECT_TRUE(draw_map(map, tiles, [&](const std::uint8_t* row) {
        rows.emplace_back();
        for (unsigned x = 0; x < map.width * map.cell_width; ++x)
            rows.back().push_back(at(row, x));
        return true;
    }));
    return rows;
}

TEST(DrawMap, AnchorsATallTileAtTheBottomLeftOfItsCellAndCutsItAtTheEdge)
{
    MapCells map{2, 2, 1, 1, {kNoCell, 7, 3, kNoCell}};
    Strips tiles(0, 0);
    const std::vector<std::vector<Pixel>> rows = drawn(map, tiles);
    ASSERT_EQ(rows.size(), 2u);
    // Tile 7 (row 0, column 1) reaches above the picture: only its lower row shows.
    EXPECT_EQ(rows[0][1], (Pixel{7, 1, 0, 255}));
    EXPECT_EQ(rows[0][0], (Pixel{3, 0, 0, 255}));  // tile 3 of the row below, its upper row
    EXPECT_EQ(rows[1][0], (Pixel{3, 1, 0, 255}));
    EXPECT_EQ(rows[1][1], (Pixel{0, 0, 0, 0}));
}

TEST(DrawMap, MovesTilesByTheirOffset)
{
    MapCells map{2, 1, 1, 2, {5, kNoCell}};
    Strips tiles(1, -1);
    const std::vector<std::vector<Pixel>> rows = drawn(map, tiles);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], (Pixel{5, 1, 0, 255}));  // one right, one up
    EXPECT_EQ(rows[1][1], (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(rows[0][0], (Pixel{0, 0, 0, 0}));
}

// Square tiles of 2 x 2 pixels: pixel (x, y) of tile t is (t, x, y, 255).
class Corners : public TileSource {
public:
    unsigned tile_width() const override { return 2; }
    unsigned tile_height() const override { return 2; }
    const std::uint8_t* tile_row(unsigned index, unsigned row) override
    {
        for (unsigned x = 0; x < 2; ++x)
            row_[x] = {std::uint8_t(index), std::uint8_t(x), std::uint8_t(row), 255};
        return row_[0].data();
    }

private:
    std::array<Pixel, 2> row_{};
};

// Each of the eight turns, as Tiled draws them: the diagonal flip (x and y
// swapped) first, then the horizontal and the vertical one. Pixel (x, y) of
// the picture comes from the tile's pixel `from`.
TEST(DrawMap, TurnsEachTileByItsFlips)
{
    struct Turn {
        std::uint8_t flips;
        std::array<std::array<int, 2>, 4> from;  // for (0, 0), (1, 0), (0, 1), (1, 1)
    };
    const Turn turns[] = {
        {0, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}},
        {kDrawFlipHorizontal, {{{1, 0}, {0, 0}, {1, 1}, {0, 1}}}},
        {kDrawFlipVertical, {{{0, 1}, {1, 1}, {0, 0}, {1, 0}}}},
        {kDrawFlipDiagonal, {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}}},
        {kDrawFlipHorizontal | kDrawFlipVertical, {{{1, 1}, {0, 1}, {1, 0}, {0, 0}}}},
        // Diagonal then horizontal: a quarter turn clockwise.
        {kDrawFlipDiagonal | kDrawFlipHorizontal, {{{0, 1}, {0, 0}, {1, 1}, {1, 0}}}},
        {kDrawFlipDiagonal | kDrawFlipVertical, {{{1, 0}, {1, 1}, {0, 0}, {0, 1}}}},
        {kDrawFlipDiagonal | kDrawFlipHorizontal | kDrawFlipVertical, {{{1, 1}, {1, 0}, {0, 1}, {0, 0}}}},
    };
    for (const Turn& turn : turns) {
        MapCells map{2, 1, 2, 2, {6, 9}, {turn.flips, 0}};
        Corners tiles;
        const std::vector<std::vector<Pixel>> rows = drawn(map, tiles);
        for (unsigned i = 0; i < 4; ++i) {
            const auto [x, y] = turn.from[i];
            EXPECT_EQ(rows[i / 2][i % 2], (Pixel{6, std::uint8_t(x), std::uint8_t(y), 255}))
                << "flips " << int(turn.flips) << " pixel " << i;
        }
        EXPECT_EQ(rows[0][2], (Pixel{9, 0, 0, 255})) << "an unturned tile beside it";
    }
}

TEST(DrawPixelsOver, ReplacesLeavesOrBlendsByAlpha)
{
    std::uint8_t under[12] = {10, 20, 30, 255, 10, 20, 30, 255, 200, 0, 0, 255};
    const std::uint8_t over[12] = {1, 2, 3, 255, 99, 99, 99, 0, 0, 0, 200, 128};
    draw_pixels_over(under, over, 3);
    EXPECT_EQ(at(under, 0), (Pixel{1, 2, 3, 255}));
    EXPECT_EQ(at(under, 1), (Pixel{10, 20, 30, 255}));
    EXPECT_EQ(at(under, 2), (Pixel{100, 0, 100, 255}));  // half of red under half of blue
}
}  // namespace
