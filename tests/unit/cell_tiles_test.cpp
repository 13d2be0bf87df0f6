// Cells cut from an image by their u, v, their overlaps, and the image drawn
// with their rectangles, on small images in memory.
#include "picture/cell_tiles.h"
#include "picture/palette.h"

#include "unit/test_images.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
using namespace test_images;

TEST(CellTiles, CutsEachCellAtItsPlaceAndLeavesWhatIsPastTheImageClear)
{
    CellTiles tiles(gradient(6, 4), 3, 2, {{1, 2}, {4, 0}, {0, 3}, {6, 0}});
    EXPECT_EQ(at(tiles.tile_row(0, 0), 0), (Pixel{1, 2, 9, 255}));
    EXPECT_EQ(at(tiles.tile_row(0, 1), 2), (Pixel{3, 3, 9, 255}));
    // Cell 1 reaches one column past the right edge, cell 2 a row past the
    // bottom, cell 3 lies wholly to the right.
    EXPECT_EQ(at(tiles.tile_row(1, 1), 1), (Pixel{5, 1, 9, 255}));
    EXPECT_EQ(at(tiles.tile_row(1, 1), 2), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(at(tiles.tile_row(2, 0), 0), (Pixel{0, 3, 9, 255}));
    EXPECT_EQ(tiles.tile_row(2, 1), nullptr);
    EXPECT_EQ(tiles.tile_row(3, 0), nullptr);
    // Past the cells: the marked tile.
    EXPECT_EQ(at(tiles.tile_row(4, 0), 1), kMarkColour);
    EXPECT_EQ(tiles.cell_count(), 4u);
}

// An image whose pixels tell their page: red its page column, green its
// page row, blue the pixel's x within the page.
RgbaImage pages_image(unsigned width, unsigned height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(),
                                {std::uint8_t(x / 256), std::uint8_t(y / 256), std::uint8_t(x % 256), 255});
    return image;
}

TEST(CellTiles, CutsACellFromItsPageLeftToRightThenTopToBottom)
{
    // 600 x 300: three pages across, two down; page 4 is the second of the
    // second row, page 5 lies mostly past the image's right edge.
    CellTiles tiles(pages_image(600, 300), 8, 8, {{3, 0, 0}, {3, 0, 1}, {3, 0, 4}, {80, 2, 5}, {0, 0, 6}});
    EXPECT_EQ(at(tiles.tile_row(0, 0), 0), (Pixel{0, 0, 3, 255}));
    EXPECT_EQ(at(tiles.tile_row(1, 0), 0), (Pixel{1, 0, 3, 255}));
    EXPECT_EQ(at(tiles.tile_row(2, 0), 0), (Pixel{1, 1, 3, 255}));
    EXPECT_EQ(at(tiles.tile_row(3, 0), 7), (Pixel{2, 1, 87, 255}));
    EXPECT_EQ(at(tiles.tile_row(3, 5), 0), (Pixel{2, 1, 80, 255}));
    EXPECT_EQ(tiles.tile_row(4, 0), nullptr);  // page 6 is past the pages
    EXPECT_TRUE(reaches_past({0, 0, 6}, 8, 8, 600, 300));
    EXPECT_FALSE(reaches_past({0, 0, 5}, 8, 8, 600, 300));
    EXPECT_TRUE(reaches_past({88, 0, 5}, 8, 8, 600, 300));
}

TEST(CellTiles, ReadsNoPageOfAnImageOfOnePage)
{
    // A game's own page number: the cell is cut from the image itself, and
    // cells near each other on two such pages overlap.
    CellTiles tiles(pages_image(64, 64), 8, 8, {{3, 0, 5}});
    EXPECT_EQ(at(tiles.tile_row(0, 0), 0), (Pixel{0, 0, 3, 255}));
    const std::vector<CellPlace> places = places_in(pages_image(64, 64), {{3, 0, 5}, {4, 0, 6}});
    EXPECT_EQ(overlapping_cells(places, 8, 8), (std::vector<bool>{true, true}));
    EXPECT_EQ(overlapping_cells({{3, 0, 5}, {4, 0, 6}}, 8, 8), (std::vector<bool>{false, false}));
}

TEST(OverlappingCells, AreThoseCloserThanACellBothWays)
{
    struct Row {
        const char* what;
        std::vector<CellPlace> places;
        std::vector<bool> overlapping;
    };
    const Row rows[] = {
        {"a grid of 16 x 8 cells touches, never overlaps", {{0, 0}, {16, 0}, {0, 8}, {16, 8}}, {0, 0, 0, 0}},
        {"one place twice: one rectangle shared", {{32, 8}, {0, 0}, {32, 8}}, {0, 0, 0}},
        {"one place twice, a third near it", {{32, 8}, {33, 8}, {32, 8}}, {1, 1, 1}},
        {"one place on two pages", {{32, 8, 0}, {33, 8, 1}}, {0, 0}},
        {"a pixel across and down", {{0, 0}, {15, 7}, {40, 0}}, {1, 1, 0}},
        {"near across, far down", {{0, 0}, {1, 8}}, {0, 0}},
        {"at the far corner of the places", {{255, 255}, {250, 250}, {0, 255}}, {1, 1, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(overlapping_cells(row.places, 16, 8), row.overlapping) << row.what;
        for (std::size_t cell = 0; cell < row.places.size(); ++cell)
            EXPECT_EQ(first_overlapping(row.places, cell, 16, 8) < row.places.size(), row.overlapping[cell])
                << row.what << ", cell " << cell;
    }
    EXPECT_EQ(first_overlapping({{5, 5}, {90, 0}, {6, 6}, {5, 5}}, 3, 16, 8), 2u);
}

TEST(ReachesPast, IsAnyPixelOutsideTheImage)
{
    EXPECT_FALSE(reaches_past({0, 0}, 16, 16, 16, 16));
    EXPECT_TRUE(reaches_past({1, 0}, 16, 16, 16, 16));
    EXPECT_TRUE(reaches_past({0, 1}, 16, 16, 16, 16));
}

std::vector<std::vector<Pixel>> cel_rows(const RgbaImage& image, const std::vector<CellPlace>& places, unsigned width,
                                         unsigned height, const std::vector<bool>& marked)
{
    const CelPicture size = cel_picture_size(image, places, width, height);
    std::vector<std::vector<Pixel>> rows;
    EXPECT_TRUE(draw_cel_picture(image, places, width, height, marked, [&](const std::uint8_t* row) {
        rows.emplace_back();
        for (unsigned x = 0; x < size.width; ++x)
            rows.back().push_back(at(row, x));
        return true;
    }));
    return rows;
}

TEST(CelPicture, OutlinesEachCellAndNumbersItWhereTheLabelFits)
{
    // Cells of 10 x 10 hold a label (8 x 7 pixels) at their top left; cell
    // 1 reaches past the image, which the picture grows to hold, and is
    // marked.
    const RgbaImage image = gradient(20, 12);
    const auto rows = cel_rows(image, {{0, 0}, {12, 3}}, 10, 10, {false, true});
    ASSERT_EQ(rows.size(), 13u);
    ASSERT_EQ(rows[0].size(), 22u);
    const Pixel first = palette_colour(0);
    EXPECT_EQ(rows[9][0], first);  // the outline
    EXPECT_EQ(rows[9][9], first);
    EXPECT_EQ(rows[8][8], (Pixel{8, 8, 9, 255}));  // inside: the image
    // The label's digits "00" in the ink that the colour needs, on its box.
    EXPECT_EQ(rows[1][1], (Pixel{0, 0, 0, 255}));  // the top left of the first 0
    EXPECT_EQ(rows[2][2], first);                  // its hole
    EXPECT_EQ(rows[12][21], kMarkColour);          // cell 1's bottom right, past the image
    EXPECT_EQ(rows[5][21], kMarkColour);
    EXPECT_EQ(rows[5][20], (Pixel{0, 0, 0, 0}));     // past the image, inside cell 1
    EXPECT_EQ(rows[0][15], (Pixel{15, 0, 9, 255}));  // above cell 1: the image
}

TEST(CelPicture, NumbersPast256CellsInFourDigits)
{
    std::vector<CellPlace> places(300, CellPlace{0, 0});
    places[299] = {100, 0};
    const auto rows = cel_rows(gradient(120, 8), places, 16, 8, std::vector<bool>(300, false));
    // 299 is 012B: its first digit, 0, has its top row all inked; the label
    // box is in the cell's colour.
    const Pixel colour = palette_colour(299 % kPaletteTiles);
    EXPECT_EQ(rows[0][100], colour);
    EXPECT_NE(rows[1][101], colour);
    EXPECT_EQ(rows[1][101], rows[1][103]);
}
}  // namespace
