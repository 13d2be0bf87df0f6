// ATTR values laid over a map's picture, on a row in memory.
#include "picture/attr_overlay.h"
#include "picture/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
using Pixel = std::array<std::uint8_t, 4>;

Pixel at(const std::vector<std::uint8_t>& row, unsigned x)
{
    return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
}

std::vector<std::uint8_t> grey_row(unsigned pixels)
{
    std::vector<std::uint8_t> row;
    for (unsigned x = 0; x < pixels; ++x)
        row.insert(row.end(), {100, 100, 100, 255});
    return row;
}

TEST(AttrOverlay, TintsHalfOverAndLeavesZeroClear)
{
    MapCells map{2, 1, 4, 4, {0, 1}};
    const AttrValues attr{{0, 3}, 2};
    std::vector<std::uint8_t> row = grey_row(8);
    overlay_attr_row(map, attr, 0, row.data());
    EXPECT_EQ(at(row, 0), (Pixel{100, 100, 100, 255}));
    const Pixel colour = palette_colour(3);
    const Pixel tinted = at(row, 5);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(tinted[c], (colour[c] + 100) / 2, 1) << c;
    EXPECT_EQ(tinted[3], 255);
}

TEST(AttrOverlay, NumbersTheValueAtTheBottomRightWhereTheLabelFits)
{
    // A 16-bit value 0x01FF in a cell of 20 x 9: a label of 16 x 7, from
    // pixel 4 and row 2; the value's colour is that of 0x01FF mod 255.
    MapCells map{1, 1, 20, 9, {0}};
    const AttrValues attr{{0x01FF}, 4};
    const Pixel colour = palette_colour(0x01FF % kPaletteTiles);
    std::vector<std::uint8_t> row = grey_row(20);
    overlay_attr_row(map, attr, 2, row.data());  // the label's top: its box
    EXPECT_EQ(at(row, 4), colour);
    EXPECT_EQ(at(row, 19), colour);
    EXPECT_NE(at(row, 3), colour);
    row = grey_row(20);
    overlay_attr_row(map, attr, 3, row.data());  // the digits' top row: 0 is all ink
    EXPECT_NE(at(row, 5), colour);
    EXPECT_EQ(at(row, 5), at(row, 7));
    row = grey_row(20);
    overlay_attr_row(map, attr, 1, row.data());  // above the label: the tint only
    EXPECT_NE(at(row, 5), colour);
    EXPECT_NE(at(row, 5), (Pixel{100, 100, 100, 255}));
}

TEST(AttrOverlay, TintsWithoutANumberWhereTheLabelDoesNotFit)
{
    MapCells map{1, 1, 7, 7, {0}};
    std::vector<std::uint8_t> rows[7];
    for (unsigned y = 0; y < 7; ++y) {
        rows[y] = grey_row(7);
        overlay_attr_row(map, AttrValues{{5}, 2}, y, rows[y].data());
    }
    for (unsigned y = 0; y < 7; ++y)
        for (unsigned x = 0; x < 7; ++x)
            EXPECT_EQ(at(rows[y], x), at(rows[0], 0)) << x << ", " << y;
}
}  // namespace
