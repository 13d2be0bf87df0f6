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
    // Width and height are what the helpers below assume: a layer needs three gids, one for each
    // column of the single row.
    TiledMap map;
    map.width = 3;
    map.height = 1;
    map.tile_width = 16;
    map.tile_height = 8;
    TiledTileset tileset;
    tileset.name = "t";
    tileset.tile_count = 300;
    // Entry n goes to tile 4 + n, which a layer names by gid 5 + n. So gid 5 has the int 2, gid 7
    // the bool true and gid 8 the float 3.0, which import; gids 6 and 9 to 12 have the values the
    // refusal cases need. Reordering this list shifts the gids and tile numbers expected in those
    // tests.
    const std::pair<const char*, const char*> solid[] = {{"int", "2"},     {"int", "x"},     {"bool", "true"},
                                                         {"float", "3.0"}, {"float", "2.5"}, {"string", "1"},
                                                         {"int", "65536"}, {"bool", "yes"}};
    for (std::uint32_t tile = 0; tile < 8; ++tile) {
        tileset.tile_property_types[4 + tile]["solid"] = solid[tile].first;
        tileset.tile_properties[4 + tile]["solid"] = solid[tile].second;
    }
    map.tilesets.push_back(tileset);
    // The size is set here again, so a layer made by hand instead of by layer() still matches the
    // map.
    for (TiledLayer& layer : layers) {
        layer.width = 3;
        layer.height = 1;
    }
    map.layers = std::move(layers);
    return map;
}

TiledLayer layer(const std::string& name, std::vector<std::uint32_t> gids)
{
    TiledLayer made;
    made.name = name;
    made.width = 3;
    made.height = 1;
    made.gids = std::move(gids);
    return made;
}

using Bytes = std::vector<std::uint8_t>;

TEST(ImportBgd, WritesTheHeaderEntriesAndRawArray)
{
    // A gid becomes the index gid - 1, so 1 gives 0 and 255 gives 254, the highest index allowed.
    // The gid 0 is a blank: 0xFFFF as a BGD entry, 255 in the raw array.
    const ImportedMap imported = import_bgd(map_of({layer("cells", {1, 0, 255})}), {});
    // Eight header bytes, with the map's 3, 1, 16 and 8 in the last four, then three 16-bit
    // entries, low byte first. The entries end at byte 14, which is where the other tests start
    // reading ATTR data. Byte 3 is 0 here, as there is no ATTR.
    EXPECT_EQ(imported.bgd, (Bytes{0x23, 0, 0, 0, 3, 1, 16, 8, 0, 0, 0xFF, 0xFF, 254, 0}));
    EXPECT_EQ(imported.raw, (Bytes{0, 255, 254}));
    EXPECT_EQ(imported.blanks, 1u);
    EXPECT_EQ(imported.layer, "cells");
}

TEST(ImportBgd, TakesAttrEntriesFromALayerOrAProperty)
{
    // An ATTR layer's value is its gid - 1 too, but its gid 0 gives the value 0 and no blank mark.
    // The gid 300 gives 299, or 0x012B, stored as 0x2B, 1; it needs the 16 bits asked for in atl.
    ImportOptions options;
    options.attr_layer = "flags";
    options.atl = 16;
    const ImportedMap from_layer =
        import_bgd(map_of({layer("cells", {1, 2, 0}), layer("flags", {0, 300, 2})}), options);
    EXPECT_EQ(Bytes(from_layer.bgd.begin() + 14, from_layer.bgd.end()), (Bytes{0, 0, 0x2B, 1, 1, 0}));
    // Byte 3 tells the width of the ATTR entries: 0xC0 for 16 bits, 0x40 for 8 bits in the tests
    // below.
    EXPECT_EQ(from_layer.bgd[3], 0xC0);

    // With no atl given the entries take one byte each. Gid 5 is tile 4, whose property is 2; the
    // blank and tile 0, which lacks the property, both give 0.
    ImportOptions property;
    property.attr_property = "solid";
    const ImportedMap from_property = import_bgd(map_of({layer("cells", {5, 0, 1})}), property);
    EXPECT_EQ(Bytes(from_property.bgd.begin() + 14, from_property.bgd.end()), (Bytes{2, 0, 0}));
    // A bool is 0 or 1, a float whole.
    const ImportedMap typed = import_bgd(map_of({layer("cells", {7, 8, 1})}), property);
    EXPECT_EQ(Bytes(typed.bgd.begin() + 14, typed.bgd.end()), (Bytes{1, 3, 0}));
}

// --flip-bits: each flag in its bit, over the ATTR value; 16-bit entries
// when a bit is past 7.
TEST(ImportBgd, KeepsTheFlipFlagsInTheirBits)
{
    ImportOptions options;
    options.attr_property = "solid";
    // The bits are given in the order horizontal, vertical, diagonal, matching the gid flags
    // 0x80000000, 0x40000000 and 0x20000000.
    options.flip_bits = FlipBits(4, 5, 6);
    // The first cell is tile 4 with the horizontal flag: its property 2 joined with bit 4 gives
    // 0x12. The second has the vertical and diagonal flags, bits 5 and 6, so 0x60; the third has
    // all three, so 0x70. The cell entries read along with them, 4, 1 and 0, show that the flags
    // are taken off the index.
    const ImportedMap narrow = import_bgd(map_of({layer("cells", {0x80000005u, 0x60000002u, 0xE0000001u})}), options);
    EXPECT_EQ(Bytes(narrow.bgd.begin() + 8, narrow.bgd.end()), (Bytes{4, 0, 1, 0, 0, 0, 0x12, 0x60, 0x70}));
    EXPECT_EQ(narrow.bgd[3], 0x40);
    // The diagonal flag now goes to bit 15, so the first entry is 0x8000, stored as 0, 0x80. The
    // wider entries come from the flip bits alone, as atl is not set.
    options.flip_bits = FlipBits(4, 5, 15);
    const ImportedMap wide = import_bgd(map_of({layer("cells", {0x20000001u, 0, 1})}), options);
    EXPECT_EQ(Bytes(wide.bgd.begin() + 14, wide.bgd.end()), (Bytes{0, 0x80, 0, 0, 0, 0}));
    EXPECT_EQ(wide.bgd[3], 0xC0);
}

// Flags on a gid of 0 turn no tile: a blank, not a flipped tile.
TEST(ImportBgd, TakesFlagsWithoutATileAsABlank)
{
    // No flip bits are given, so a flag on a real tile would be refused here. That the import
    // succeeds shows the gid is tested for 0 with its flags taken off.
    const ImportedMap imported = import_bgd(map_of({layer("cells", {0x80000000u, 1, 0xE0000000u})}), {});
    EXPECT_EQ(imported.raw, (Bytes{255, 0, 255}));
    EXPECT_EQ(imported.blanks, 2u);
}

// The map of `layers` over "t" of 10 tiles, then `name` of `count` from gid 11.
TiledMap two_tilesets(std::vector<TiledLayer> layers, const std::string& name, std::uint32_t count)
{
    // Cutting "t" to 10 tiles leaves it the gids 1 to 10, so the second tileset can start at 11
    // without overlap.
    TiledMap map = map_of(std::move(layers));
    map.tilesets[0].tile_count = 10;
    TiledTileset second;
    second.name = name;
    second.first_gid = 11;
    second.tile_count = count;
    map.tilesets.push_back(second);
    return map;
}

// Across several tilesets a cell is its gid - 1, the map's own numbering.
TEST(ImportBgd, IndexesTheTilesOfSeveralTilesetsByGid)
{
    // Gid 11 is the first tile of "u", yet its index is 10 and not 0: the index does not start
    // again with each tileset.
    const TiledMap map = two_tilesets({layer("cells", {3, 11, 0})}, "u", 300);
    EXPECT_EQ(import_bgd(map, {}).raw, (Bytes{2, 10, 255}));
    // Gid 300 is within "u", which reaches gid 310, so the refusal is for the index 299 being too
    // high and not for an unknown tile.
    TiledMap past = map;
    past.layers[0].gids = {3, 300, 0};
    try {
        import_bgd(past, {});
        ADD_FAILURE() << "imported";
    } catch (const MapRefused& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "the cell index 299 at (1, 0) of layer \"cells\" is above 254, the last a BGD entry "
                  "holds (the tile's gid - 1, as it comes from one of several tilesets): --cell-list FILE "
                  "numbers the tiles the layer uses from 0");
    }
}

TEST(ImportBgd, MapPropertiesStandInForOptionsNotGiven)
{
    // The second layer has gid 2 in the middle, so the ATTR entries are 0, 1, 0. They come out
    // only if the map's own properties are read, since the options are empty.
    TiledMap map = map_of({layer("cells", {1, 1, 1}), layer("a", {0, 2, 0})});
    map.properties = {{"att", "true"}, {"atl", "8"}, {"attr_layer", "a"}};
    const ImportedMap imported = import_bgd(map, {});
    EXPECT_EQ(imported.bgd[3], 0x40);
    EXPECT_EQ(Bytes(imported.bgd.begin() + 14, imported.bgd.end()), (Bytes{0, 1, 0}));
}

// Those set in Tiled come before those tiledump writes, and an option
// before both.
TEST(ImportBgd, TilewrightMapPropertiesStandInBeforeTiledumpsOwn)
{
    // The two ATTR sources and the two sets of bits are chosen to give different bytes. The
    // property gives 2, 0, 0 and the layer 0, 1, 0; the horizontal flag on the middle cell adds
    // 0x10 with the bits 4,5,6 but would add 1 with 0,1,2.
    TiledMap map = map_of({layer("cells", {5, 0x80000001u, 1}), layer("a", {0, 2, 0})});
    map.properties = {{"tilewright_attr_property", "solid"},
                      {"attr_layer", "a"},
                      {"tilewright_flip_bits", "4,5,6"},
                      {"flip_bits", "0,1,2"}};
    ImportedMap imported = import_bgd(map, {});
    EXPECT_EQ(Bytes(imported.bgd.begin() + 14, imported.bgd.end()), (Bytes{2, 0x10, 0}));
    // A layer given as an option displaces the property named in the map, while the flip bits, not
    // given as an option, still come from the map. The middle entry is therefore 1 joined with
    // 0x10.
    ImportOptions layer_a;
    layer_a.attr_layer = "a";
    imported = import_bgd(map, layer_a);
    EXPECT_EQ(Bytes(imported.bgd.begin() + 14, imported.bgd.end()), (Bytes{0, 0x11, 0}));
    map.properties = {{"tilewright_attr_layer", "a"}, {"tilewright_flip_bits", "4,5,6"}};
    imported = import_bgd(map, {});
    EXPECT_EQ(imported.attr_layer, "a");
    EXPECT_EQ(Bytes(imported.bgd.begin() + 14, imported.bgd.end()), (Bytes{0, 0x11, 0}));
    // Two ATTR sources of the same rank have no order between them, so the import refuses them
    // instead of choosing one.
    map.properties = {{"tilewright_attr_layer", "a"}, {"tilewright_attr_property", "solid"}};
    try {
        import_bgd(map, {});
        ADD_FAILURE() << "imported";
    } catch (const MapRefused& refusal) {
        EXPECT_EQ(finding_kind_word(refusal.finding.kind), std::string("map-property"));
    }
}

struct RefusalCase {
    // This becomes the end of the GoogleTest test name, so it must be unique among the cases and
    // free of spaces and punctuation other than underscores.
    const char* name;
    std::vector<TiledLayer> layers;
    ImportOptions options;
    std::string why;
    std::string finding;  // as told_finding tells it
};

// A finding's kind, place and option in one line: "kind layer (x, y) option".
std::string told_finding(const Finding& finding)
{
    std::string text = finding_kind_word(finding.kind);
    if (!finding.place.layer.empty())
        text += " " + finding.place.layer;
    // The two coordinates go together: y is read without a test of its own, so a finding that sets
    // x must set y as well.
    if (finding.place.x)
        text += " (" + std::to_string(*finding.place.x) + ", " + std::to_string(*finding.place.y) + ")";
    if (!finding.option.empty())
        text += " " + finding.option;
    return text;
}

class ImportRefused : public testing::TestWithParam<RefusalCase> {};

// The message and the structured finding are compared separately, so a reworded message does not
// hide a wrong kind, position or option. An import that succeeds is a failure too.
TEST_P(ImportRefused, NamesTheReasonAndThePosition)
{
    try {
        import_bgd(map_of(GetParam().layers), GetParam().options);
        ADD_FAILURE() << "imported";
    } catch (const MapRefused& refusal) {
        EXPECT_EQ(std::string(refusal.what()), GetParam().why);
        EXPECT_EQ(told_finding(refusal.finding), GetParam().finding);
    }
}

ImportOptions attr_property(const char* name)
{
    ImportOptions options;
    options.attr_property = name;
    return options;
}

// --flip-bits 0,1,2, with ATTR from the property `name` if any.
ImportOptions flips_in_bits_0_to_2(const char* name)
{
    // An empty name leaves the import without an ATTR property, so that the entries hold the flips
    // alone.
    ImportOptions options = attr_property(name);
    options.flip_bits = FlipBits(0, 1, 2);
    return options;
}

// Message and finding can differ in reach: the flipped case lists both positions, but its finding
// holds the first. In the case of an ATTR value in a flip bit, the value 2 is bit 1, the vertical
// flip's, and is refused though the tile there is not flipped at all. The property cases use gids
// 6 and 9 to 12, so their messages name tiles 5 and 8 to 11.
INSTANTIATE_TEST_SUITE_P(
    , ImportRefused,
    testing::Values(
        RefusalCase{"flipped",
                    {layer("cells", {1, 0x40000002u, 0x80000001u})},
                    {},
                    "2 tiles of layer \"cells\" are flipped or rotated, at (1, 0), (2, 0); a BGD entry has "
                    "no flip: --flip-bits H,V,D keeps the flags in the ATTR entries",
                    "flipped-tile cells (1, 0) --flip-bits"},
        RefusalCase{"rotated_for_a_hexagonal_map",
                    {layer("cells", {1, 0x10000002u, 0})},
                    flips_in_bits_0_to_2(""),
                    "the tile at (1, 0) of layer \"cells\" is rotated by 120 degrees, which only a "
                    "hexagonal map has",
                    "hexagonal-rotation cells (1, 0)"},
        RefusalCase{"attr_value_in_a_flip_bit",
                    {layer("cells", {0x80000001u, 5, 0})},
                    flips_in_bits_0_to_2("solid"),
                    "the ATTR entry 2 at (1, 0) has a bit that --flip-bits gives to a flip",
                    "attr-bits cells (1, 0) --flip-bits"},
        RefusalCase{"index_past_254",
                    {layer("cells", {0, 0, 256})},
                    {},
                    "the cell index 255 at (2, 0) of layer \"cells\" is above 254, the last a BGD entry holds: "
                    "--cell-list FILE "
                    "numbers the "
                    "tiles the layer uses from 0",
                    "too-many-cells cells (2, 0) --cell-list"},
        RefusalCase{"past_its_tilesets_tiles",
                    {layer("cells", {0, 301, 0})},
                    {},
                    "the gid 301 at (1, 0) of layer \"cells\" is past the 300 tiles of the tileset \"t\" (gids 1 to "
                    "300)",
                    "unknown-tile cells (1, 0)"},
        RefusalCase{"no_such_layer",
                    {layer("cells", {0, 0, 0})},
                    [] {
                        ImportOptions options;
                        // The control character must come out escaped in the message. The hex
                        // escape ends before the "u" because that is no hex digit; a letter from a
                        // to f there would become part of it.
                        options.layer = "gr\x01und";
                        return options;
                    }(),
                    "no tile layer named \"gr\\x01und\" for the cells; the tile layers are \"cells\"",
                    "no-layer --layer"},
        RefusalCase{"property_not_a_number",
                    {layer("cells", {6, 0, 0})},
                    attr_property("solid"),
                    "the property solid of tile 5 of the tileset \"t\" is \"x\" (int); it is a bool, or an "
                    "int or whole float from 0 to 65535",
                    "attr-property --attr-property"},
        RefusalCase{"property_float_not_whole",
                    {layer("cells", {9, 0, 0})},
                    attr_property("solid"),
                    "the property solid of tile 8 of the tileset \"t\" is \"2.5\" (float); it is a bool, "
                    "or an int or whole float from 0 to 65535",
                    "attr-property --attr-property"},
        RefusalCase{"property_a_string",
                    {layer("cells", {10, 0, 0})},
                    attr_property("solid"),
                    "the property solid of tile 9 of the tileset \"t\" is \"1\" (string); it is a bool, "
                    "or an int or whole float from 0 to 65535",
                    "attr-property --attr-property"},
        RefusalCase{"property_past_16_bits",
                    {layer("cells", {11, 0, 0})},
                    attr_property("solid"),
                    "the property solid of tile 10 of the tileset \"t\" is \"65536\" (int); it is a bool, "
                    "or an int or whole float from 0 to 65535",
                    "attr-property --attr-property"},
        RefusalCase{"property_bool_not_a_bool",
                    {layer("cells", {12, 0, 0})},
                    attr_property("solid"),
                    "the property solid of tile 11 of the tileset \"t\" is \"yes\" (bool); it is a bool, "
                    "or an int or whole float from 0 to 65535",
                    "attr-property --attr-property"},
        RefusalCase{"property_no_tile_has",
                    {layer("cells", {1, 0, 0})},
                    attr_property("sold"),
                    "no tile of the tilesets \"t\" has the property \"sold\"",
                    "attr-property --attr-property"},
        RefusalCase{"attr_too_wide",
                    {layer("cells", {1, 0, 0}), layer("f", {0, 0, 300})},
                    [] {
                        ImportOptions options;
                        // The value is 300 - 1 = 299, above the 255 that 8 bits hold. A value past
                        // 8 bits does not widen the entries by itself, unlike a flip bit past 7.
                        options.attr_layer = "f";
                        return options;
                    }(),
                    "the ATTR entry 299 at (2, 0) does not fit 8 bits",
                    "attr-width cells (2, 0) --atl"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The refusal of `options` on `map`, or "" where it imports.
std::string refusal_of(const TiledMap& map, const ImportOptions& options)
{
    // Exceptions of other types are let through, so they fail the calling test instead of passing
    // for a refusal or a success.
    try {
        import_bgd(map, options);
    } catch (const MapRefused& refusal) {
        return refusal.what();
    }
    return "";
}

ImportOptions listing(std::vector<ListedCell> known, bool frozen = false)
{
    ImportOptions options;
    // Set apart from the cells because an empty list still counts as a list: tiles are then
    // numbered by use from 0 and not by gid - 1.
    options.lists_cells = true;
    options.known_cells = std::move(known);
    options.frozen = frozen;
    return options;
}

TEST(ListedCells, KeepTheirIndexAndANewTileTakesTheNextInGidOrder)
{
    // Gids 9, 3 and 200 are tiles 8, 2 and 199. They stand out of order so that numbering by gid
    // (2 gets 0, 8 gets 1, 199 gets 2) differs from numbering by position.
    TiledMap map = map_of({layer("cells", {9, 3, 200})});
    map.tilesets[0].source = "t.tsx";
    const ImportedMap fresh = import_bgd(map, listing({}));
    EXPECT_EQ(fresh.raw, (Bytes{1, 0, 2}));
    EXPECT_EQ(fresh.cells, (std::vector<ListedCell>{{"t.tsx", "", 2}, {"t.tsx", "", 8}, {"t.tsx", "", 199}}));
    EXPECT_EQ(fresh.cells_added, 3u);
    // A list that holds tile 8 and another tileset's: 8 keeps its index.
    const std::vector<ListedCell> known = {{"u.tsx", "", 0}, {"t.tsx", "", 8}};
    // The entry of u.tsx keeps index 0 although this map does not use that tileset, and tile 8
    // keeps 1. Tiles 2 and 199 follow as 2 and 3, which makes four cells, two of them added.
    const ImportedMap kept = import_bgd(map, listing(known));
    EXPECT_EQ(kept.raw, (Bytes{1, 2, 3}));
    EXPECT_EQ(kept.cells.size(), 4u);
    EXPECT_EQ(kept.cells_added, 2u);
    // Listed by the names the list gives the map's tilesets.
    ImportOptions named = listing({{"art/t.tsx", "", 199}});
    // One name for each tileset of the map, in its order; it replaces the tileset's source when
    // the list is searched. Tile 199 is thus found at 0, and tiles 2 and 8 take 1 and 2.
    named.listed_files = {"art/t.tsx"};
    EXPECT_EQ(import_bgd(map, named).raw, (Bytes{2, 1, 0}));
    // Frozen: nothing added, the first new position named with its tile.
    EXPECT_EQ(refusal_of(map, listing(known, true)),
              "the tile 2 of t.tsx at (1, 0) of layer \"cells\" has no cell in the cell list, and --frozen adds none "
              "(2 positions use tiles new to the list)");
    // A frozen list is no obstacle when it already holds each tile the layer uses.
    EXPECT_EQ(import_bgd(map, listing({{"t.tsx", "", 2}, {"t.tsx", "", 8}, {"t.tsx", "", 199}}, true)).raw,
              (Bytes{1, 0, 2}));
    // 255 cells at most, those the list holds counted.
    EXPECT_EQ(refusal_of(map, listing(std::vector<ListedCell>(254, {"u.tsx", "", 0}))),
              "the layer \"cells\" uses 2 tiles new to the cell list's 254, more than the 255 cells a BGD map "
              "indexes in all");
}

TEST(ListedCells, TellApartTwoTilesetsTheMapHoldsByOneName)
{
    // Gids 2 and 12 are both tile 1 of a tileset "t" without a source file. Name and tile cannot
    // tell them apart, so the last field carries the tileset's first gid, 1 or 11.
    TiledMap map = two_tilesets({layer("cells", {2, 12, 0})}, "t", 10);
    EXPECT_EQ(import_bgd(map, listing({})).cells, (std::vector<ListedCell>{{"", "t", 1, 1}, {"", "t", 1, 11}}));
    // A name the map's tilesets do not share is listed as before.
    map.tilesets[1].name = "u";
    EXPECT_EQ(import_bgd(map, listing({})).cells, (std::vector<ListedCell>{{"", "t", 1}, {"", "u", 1}}));
}

TEST(FindLayer, TakesAPlaceAGroupPathOrAName)
{
    // The layers share a name but start with different gids, so the first raw value, 0, 1 or 2,
    // tells which layer was taken.
    TiledMap map = map_of({layer("ground", {1, 0, 0}), layer("ground", {2, 0, 0}), layer("ground", {3, 0, 0})});
    // The number is the index of the parent group, -1 for none: "inn" lies in "town", so the third
    // layer's path is town/inn/ground.
    map.groups = {{"town", -1}, {"inn", 0}};
    map.layers[1].group = 0;
    map.layers[2].group = 1;
    const auto raw_of = [&map](const std::string& chosen) {
        ImportOptions options;
        options.layer = chosen;
        return import_bgd(map, options).raw.front();
    };
    EXPECT_EQ(raw_of("ground"), 0);
    // Places count from 1, so #2 is the layer at index 1 and #4 below is one past the end.
    EXPECT_EQ(raw_of("#2"), 1);
    EXPECT_EQ(raw_of("town/ground"), 1);
    EXPECT_EQ(raw_of("town/inn/ground"), 2);
    ImportOptions options;
    options.layer = "#4";
    EXPECT_EQ(refusal_of(map, options), "no tile layer #4 for the cells: the map has 3 tile layers");
    // A path has to start at the outermost group; its tail alone matches nothing, and the message
    // lists the full paths that would.
    options.layer = "inn/ground";
    EXPECT_EQ(refusal_of(map, options), "no tile layer named \"inn/ground\" for the cells; the tile layers are "
                                        "\"ground\", \"town/ground\", \"town/inn/ground\"");
}

TEST(CheckCellIndexes, RefusesTheFirstIndexNotBelowTheCountAndAnotherCellSize)
{
    // The indexes are 0, 3 and 2. A cel of 4 cells just suffices for the 3; with 3 cells the
    // middle position is the first one refused.
    const ImportedMap imported = import_bgd(map_of({layer("cells", {1, 4, 3})}), {});
    EXPECT_NO_THROW(check_cell_indexes(imported, {4, 16, 8}, "t.cel"));
    // The second case has enough cells and the same number of pixels in each, so only the
    // comparison of width and height can refuse it.
    const std::pair<CelCells, const char*> refused[] = {
        {{3, 16, 8}, "the cell index 3 at (1, 0) is not below the 3 cells of t.cel"},
        {{4, 8, 16},
         "the cells are 16 x 8 pixels, those of t.cel 8 x 16: --cell-width and --cell-height set the map's"},
    };
    for (const auto& [cel, why] : refused) {
        try {
            check_cell_indexes(imported, cel, "t.cel");
            ADD_FAILURE() << "taken: " << why;
        } catch (const MapRefused& refusal) {
            EXPECT_EQ(std::string(refusal.what()), why);
        }
    }
}
}  // namespace
