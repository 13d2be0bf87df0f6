// cellimport's core on tilesets in memory: each tile's description line,
// with literal places (margin and spacing counted, a u and v property of the
// tile's own over them) and fields, and the refusals with their reasons.
#include "cellimporttool/cell_import.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
const TilesetImage kImage = {"t.png", 53, 30};

// 16 x 8 tiles in 3 columns, a margin of 2 and a spacing of 1.
TiledTileset tileset_of(std::uint32_t tiles)
{
    TiledTileset tileset;
    tileset.name = "t";
    tileset.tile_count = tiles;
    tileset.tile_width = 16;
    tileset.tile_height = 8;
    tileset.columns = 3;
    tileset.margin = 2;
    tileset.spacing = 1;
    tileset.images.push_back({"t.png", "", 53, 30});
    return tileset;
}

struct DescriptionCase {
    const char* name;
    std::map<std::uint32_t, std::map<std::string, std::string>> properties;
    std::uint32_t tiles;
    std::string lines;  // or the refusal
};

class Description : public testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, OfEveryTileInItsPlace)
{
    const DescriptionCase& c = GetParam();
    TiledTileset tileset = tileset_of(c.tiles);
    tileset.tile_properties = c.properties;
    // Typed as Tiled types a number: int; anything else stays a string.
    for (const auto& [tile, properties] : c.properties)
        for (const auto& [name, value] : properties)
            if (value.find_first_not_of("0123456789") == std::string::npos)
                tileset.tile_property_types[tile][name] = "int";
    std::string text;
    try {
        text = description_of(every_tile_of(tileset, "t.tsx", &kImage));
    } catch (const CellRefused& refusal) {
        text = refusal.what();
    }
    EXPECT_EQ(text, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    , Description,
    testing::Values(
        DescriptionCase{"places_by_margin_and_spacing",
                        {},
                        5,
                        "0=2,2,0,0,0,0,0,0,0,0,0,0\n1=19,2,0,0,0,0,0,0,0,0,0,0\n2=36,2,0,0,0,0,0,0,0,0,0,0\n"
                        "3=2,11,0,0,0,0,0,0,0,0,0,0\n4=19,11,0,0,0,0,0,0,0,0,0,0\n"},
        DescriptionCase{"own_u_and_v_and_fields",
                        {{1, {{"u", "200"}, {"v", "7"}, {"tpn", "3"}, {"clx", "9"}, {"bno", "1"}}}},
                        2,
                        "0=2,2,0,0,0,0,0,0,0,0,0,0\n1=200,7,9,0,0,0,0,3,0,0,0,1\n"},
        DescriptionCase{"a_field_past_its_width", {{0, {{"tpn", "32"}}}}, 1, "t.tsx: tile 0: tpn 32 is past 0 to 31"},
        DescriptionCase{"a_tile_past_the_image",
                        {},
                        10,
                        "t.tsx: tile 9: past the 9 tiles that t.png (53 x 30 pixels) holds; a u and a v property of "
                        "its own place it elsewhere"},
        DescriptionCase{"a_property_that_is_no_number",
                        {{0, {{"clx", "blue"}}}},
                        1,
                        "t.tsx: tile 0: the property clx is \"blue\" (string); it is a bool, or an int or whole "
                        "float from 0 to 65535"}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

TEST(DescriptionOfTileset, RefusesOneWithoutAnImageOrWithTooManyTiles)
{
    TiledTileset none = tileset_of(1);
    none.images.clear();
    EXPECT_THROW(description_of(every_tile_of(none, "t.tsx", &kImage)), CellRefused);
    const TiledTileset many = tileset_of(65536);
    EXPECT_THROW(every_tile_of(many, "t.tsx", &kImage), CellRefused);
}

// Square tiles of `side` pixels, in as many columns as `image` holds.
TiledTileset square_tiles(long side, const TilesetImage& image)
{
    TiledTileset tileset;
    tileset.name = "big";
    tileset.tile_width = side;
    tileset.tile_height = side;
    tileset.columns = image.width / side;
    tileset.tile_count = static_cast<std::uint32_t>((image.width / side) * (image.height / side));
    tileset.images.push_back({image.name, "", image.width, image.height});
    return tileset;
}

// The line of one tile, or the refusal.
std::string line_of_tile(const TiledTileset& tileset, const TilesetImage& image, std::uint32_t tile)
{
    try {
        const std::string text = description_of({{&tileset, tile, "big.tsx", &image, std::nullopt}});
        return text.substr(text.find('=') + 1);
    } catch (const CellRefused& refusal) {
        return refusal.what();
    }
}

TEST(DescriptionOfTileset, PlacesATileInItsPageLeftToRightThenTopToBottom)
{
    // 576 x 416 pixels: three pages across, two down.
    const TilesetImage beach = {"beach.png", 576, 416};
    TiledTileset tileset = square_tiles(16, beach);
    EXPECT_EQ(line_of_tile(tileset, beach, 15), "240,0,0,0,0,0,0,0,0,0,0,0\n");
    EXPECT_EQ(line_of_tile(tileset, beach, 16), "0,0,0,0,0,0,0,1,0,0,0,0\n");
    EXPECT_EQ(line_of_tile(tileset, beach, 36 * 16), "0,0,0,0,0,0,0,3,0,0,0,0\n");
    EXPECT_EQ(line_of_tile(tileset, beach, 36 * 17 + 35), "48,16,0,0,0,0,0,5,0,0,0,0\n");
    // The tile's own tpn wins over its page.
    tileset.tile_properties[16] = {{"tpn", "9"}};
    tileset.tile_property_types[16] = {{"tpn", "int"}};
    EXPECT_EQ(line_of_tile(tileset, beach, 16), "0,0,0,0,0,0,0,9,0,0,0,0\n");

    // 24 x 24 tiles: the eleventh stands across the first page's right edge.
    EXPECT_EQ(line_of_tile(square_tiles(24, beach), beach, 10),
              "big.tsx: tile 10: at x 240, y 0 of beach.png, it straddles the page edge at x 256: a texture page is "
              "256 x 256 pixels, and a cell lies within one: --pack IMAGE.png gives it a place in one");
    EXPECT_EQ(line_of_tile(square_tiles(24, beach), beach, 24 * 10 + 1),
              "big.tsx: tile 241: at x 24, y 240 of beach.png, it straddles the page edge at y 256: a texture page "
              "is 256 x 256 pixels, and a cell lies within one: --pack IMAGE.png gives it a place in one");

    // Nine pages across, four down: the last row's last page is past tpn's 31.
    const TilesetImage wide = {"wide.png", 2304, 1024};
    EXPECT_EQ(line_of_tile(square_tiles(256, wide), wide, 35),
              "big.tsx: tile 35: tpn 35 is past 0 to 31: the page where the tile stands in the image (pages of 256 "
              "x 256 pixels, left to right, then top to bottom)");
}

TEST(DescriptionOfTileset, RefusesATilesetWhoseImageIsNotTheOneItDescribes)
{
    const TilesetImage image = {"t.png", 64, 32};
    TiledTileset tileset = square_tiles(16, image);
    EXPECT_NO_THROW(check_tileset_image(tileset, "t.tsx", image));
    const auto refusal = [&](const TilesetImage& actual) {
        try {
            check_tileset_image(tileset, "t.tsx", actual);
        } catch (const CellRefused& refused) {
            return std::string(refused.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal({"t.png", 80, 32}),
              "t.tsx: the tileset \"big\" gives its image t.png as 64 x 32 pixels, but the image is 80 x 32");
    tileset.images.front().width = 0;  // the size not written: the columns still tell
    tileset.images.front().height = 0;
    EXPECT_EQ(refusal({"t.png", 80, 32}), "t.tsx: the tileset \"big\" has 4 columns, but its image t.png (80 x 32 "
                                          "pixels) holds 5 of 16 x 16 pixels (margin 0, spacing 0)");
}
}  // namespace
