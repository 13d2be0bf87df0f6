// cellimport's core on tilesets in memory: each tile's description line,
// with literal places (margin and spacing counted, a u and v property of the
// tile's own over them) and fields, and the refusals with their reasons.
#include "cellimporttool/cell_import.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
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
        text = description_of(every_tile_of(tileset, "t.tsx"));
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
        DescriptionCase{"a_place_past_255",
                        {},
                        88,
                        "t.tsx: tile 87: v 263 is past 0 to 255: where the tile stands in the image; a u and a v "
                        "property of its own place it elsewhere"},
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
    EXPECT_THROW(description_of(every_tile_of(none, "t.tsx")), CellRefused);
    const TiledTileset many = tileset_of(65536);
    EXPECT_THROW(every_tile_of(many, "t.tsx"), CellRefused);
}
}  // namespace
