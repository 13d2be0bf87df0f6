// The import's core on maps built in memory: the BGD bytes and the raw array
// it makes, where ATTR entries come from, and what it refuses.
#include "importtool/bgd_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A 3 x 1 map of 16 x 8 tiles, its layers given, over one tileset of 300.
TiledMap map_of(std::vector<TiledLayer> layers)
{
    TiledMap map;
    map.width = 3;
    map.height = 1;
    map.tile_width = 16;
    map.tile_height = 8;
    TiledTileset tileset;
    tileset.name = "t";
    tileset.tile_count = 300;
    tileset.tile_properties[4]["solid"] = "2";
    tileset.tile_properties[5]["solid"] = "x";
    map.tilesets.push_back(tileset);
    for (TiledLayer& layer : layers) {
        layer.width = 3;
        layer.height = 1;
    }
    map.layers = std::move(layers);
    return map;
}

TiledLayer layer(const std::string& name, std::vector<std::uint32_t> gids) { return {name, 3, 1, std::move(gids), 0}; }

using Bytes = std::vector<std::uint8_t>;

TEST(ImportBgd, WritesTheHeaderEntriesAndRawArray)
{
    const ImportedMap imported = import_bgd(map_of({layer("cells", {1, 0, 255})}), {});
    EXPECT_EQ(imported.bgd, (Bytes{0x23, 0, 0, 0, 3, 1, 16, 8, 0, 0, 0xFF, 0xFF, 254, 0}));
    EXPECT_EQ(imported.raw, (Bytes{0, 255, 254}));
    EXPECT_EQ(imported.blanks, 1u);
    EXPECT_EQ(imported.layer, "cells");
}

TEST(ImportBgd, TakesAttrEntriesFromALayerOrAProperty)
{
    ImportOptions options;
    options.attr_layer = "flags";
    options.atl = 16;
    const ImportedMap from_layer =
        import_bgd(map_of({layer("cells", {1, 2, 0}), layer("flags", {0, 300, 2})}), options);
    EXPECT_EQ(Bytes(from_layer.bgd.begin() + 14, from_layer.bgd.end()), (Bytes{0, 0, 0x2B, 1, 1, 0}));
    EXPECT_EQ(from_layer.bgd[3], 0xC0);

    ImportOptions property;
    property.attr_property = "solid";
    const ImportedMap from_property = import_bgd(map_of({layer("cells", {5, 0, 1})}), property);
    EXPECT_EQ(Bytes(from_property.bgd.begin() + 14, from_property.bgd.end()), (Bytes{2, 0, 0}));
}

TEST(ImportBgd, MapPropertiesStandInForOptionsNotGiven)
{
    TiledMap map = map_of({layer("cells", {1, 1, 1}), layer("a", {0, 2, 0})});
    map.properties = {{"att", "true"}, {"atl", "8"}, {"attr_layer", "a"}};
    const ImportedMap imported = import_bgd(map, {});
    EXPECT_EQ(imported.bgd[3], 0x40);
    EXPECT_EQ(Bytes(imported.bgd.begin() + 14, imported.bgd.end()), (Bytes{0, 1, 0}));
}

struct RefusalCase {
    const char* name;
    std::vector<TiledLayer> layers;
    ImportOptions options;
    std::string why;
};

class ImportRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(ImportRefused, NamesTheReasonAndThePosition)
{
    try {
        import_bgd(map_of(GetParam().layers), GetParam().options);
        ADD_FAILURE() << "imported";
    } catch (const MapRefused& refusal) {
        EXPECT_EQ(std::string(refusal.what()), GetParam().why);
    }
}

ImportOptions attr_property(const char* name)
{
    ImportOptions options;
    options.attr_property = name;
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    , ImportRefused,
    testing::Values(RefusalCase{"flipped",
                                {layer("cells", {1, 0x40000002u, 0})},
                                {},
                                "the tile at (1, 0) of layer \"cells\" is flipped or rotated; a BGD entry has no flip"},
                    RefusalCase{"index_past_254",
                                {layer("cells", {0, 0, 256})},
                                {},
                                "the cell index 255 at (2, 0) is above 254, the last a BGD entry holds"},
                    RefusalCase{"past_every_tileset",
                                {layer("cells", {0, 301, 0})},
                                {},
                                "the gid 301 at (1, 0) of layer \"cells\" belongs to no tileset of the map"},
                    RefusalCase{"no_such_layer",
                                {layer("cells", {0, 0, 0})},
                                [] {
                                    ImportOptions options;
                                    options.layer = "gr\x01und";
                                    return options;
                                }(),
                                "no tile layer named \"gr\\x01und\" for the cells; the tile layers are \"cells\""},
                    RefusalCase{"property_not_a_number",
                                {layer("cells", {6, 0, 0})},
                                attr_property("solid"),
                                "the property solid of tile 5 is \"x\", not a whole number from 0"},
                    RefusalCase{"attr_too_wide",
                                {layer("cells", {1, 0, 0}), layer("f", {0, 0, 300})},
                                [] {
                                    ImportOptions options;
                                    options.attr_layer = "f";
                                    return options;
                                }(),
                                "the ATTR entry 299 at (2, 0) does not fit 8 bits"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(CheckCellIndexes, RefusesTheFirstIndexNotBelowTheCount)
{
    const ImportedMap imported = import_bgd(map_of({layer("cells", {1, 4, 3})}), {});
    EXPECT_NO_THROW(check_cell_indexes(imported, 4, "t.cel"));
    try {
        check_cell_indexes(imported, 3, "t.cel");
        ADD_FAILURE() << "taken";
    } catch (const MapRefused& refusal) {
        EXPECT_EQ(std::string(refusal.what()), "the cell index 3 at (1, 0) is not below the 3 cells of t.cel");
    }
}
}  // namespace
