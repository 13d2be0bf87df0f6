// The objects' overlay on rows in memory: a segment colours the pixels it
// crosses on each row and no other, whatever order the segments come in.
#include "picture/object_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The picture `width` × `height` drawn white under `drawing`: '#' where a
// pixel took the colour red, '.' where it stayed white.
std::vector<std::string> drawn(unsigned width, unsigned height, const ObjectDrawing& drawing)
{
    std::vector<std::string> rows;
    const PixelRowSink keep = [&](const std::uint8_t* rgba) {
        std::string row;
        for (unsigned x = 0; x < width; ++x)
            row += rgba[x * 4 + 1] == 0 ? '#' : '.';
        rows.push_back(row);
        return true;
    };
    const PixelRowSink over = with_object_overlay(width, drawing, keep);
    const std::vector<std::uint8_t> white(std::size_t{width} * 4, 255);
    for (unsigned y = 0; y < height; ++y)
        EXPECT_TRUE(over(white.data()));
    return rows;
}

constexpr std::array<std::uint8_t, 4> kRed = {255, 0, 0, 255};

TEST(ObjectOverlay, SegmentsColourThePixelsTheyCross)
{
    ObjectDrawing drawing;
    drawing.segments = {{1, 4, 6, 4, kRed},         // a row
                        {0.5, 0, 3.5, 3, kRed},     // a diagonal, down to the right
                        {7, 5, 7, 1, kRed},         // a column, drawn upwards
                        {-3, 5.5, 20, 5.5, kRed}};  // past both edges
    EXPECT_EQ(drawn(8, 7, drawing), (std::vector<std::string>{"##......", ".##....#", "..##...#", "...#...#",
                                                              ".#######", "########", "........"}));
}

TEST(ObjectOverlay, ALabelIsDrawnOnTheRowsItCovers)
{
    ObjectDrawing drawing;
    drawing.labels = {{1, 2, 0x5A, 2, kRed}};
    const std::vector<std::string> rows = drawn(12, 12, drawing);
    for (unsigned y : {0u, 1u, 9u, 10u, 11u})
        EXPECT_EQ(rows[y], "............") << y;
    for (unsigned y = 2; y < 9; ++y)
        EXPECT_EQ(rows[y].substr(9), "...") << y;  // 8 pixels wide from x = 1
    EXPECT_NE(rows[4].substr(1, 8), "........");
}
}  // namespace
