// The Tiled readers on small texts in memory: base64, layer data, the CSV
// export (flips, byte-order mark, end-of-file byte, the bound on what is
// kept), TMX and TMJ (groups, external tilesets, numbers), quoted text.
#include "frame/quoted_text.h"
#include "tiled/csv_reader.h"
#include "tiled/layer_data.h"
#include "tiled/map_reader.h"
#include "tiled/tiled_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A refused text needs no expected bytes, so the cases marked false leave them empty.
struct Base64Case {
    const char* name;
    std::string text;
    bool valid;
    std::vector<std::uint8_t> bytes;
};

class Base64 : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64, DecodesAsTheRfcSpellsIt)
{
    // The bytes are compared only for a text that decodes; what a refusal leaves in them is not
    // pinned down here.
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(decode_base64(GetParam().text, bytes), GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(bytes, GetParam().bytes);
    }
}

// The lambda gives each case its name in the test list, so names must be unique and hold only
// letters, digits and underscores. In "AQID" the four characters stand for 0, 16, 8 and 3, six
// bits each, which regroup into the bytes 1, 2, 3. "AQ" carries twelve bits: one byte, with four
// zero bits left over. "A" alone has only six, too few for a byte, so it is refused with or
// without padding.
INSTANTIATE_TEST_SUITE_P(
    , Base64,
    testing::Values(Base64Case{"whole_groups", "AQID", true, {1, 2, 3}},
                    Base64Case{"blanks_between", " AQ\n\tID\r\n", true, {1, 2, 3}},
                    Base64Case{"two_of_four_padded", "AQ==", true, {1}}, Base64Case{"two_unpadded", "AQ", true, {1}},
                    Base64Case{"three_padded", "AQI=", true, {1, 2}}, Base64Case{"one_character", "A", false, {}},
                    Base64Case{"stray_character", "AQ!D", false, {}},
                    Base64Case{"data_after_padding", "AQ==AQ==", false, {}},
                    Base64Case{"three_pads", "A===", false, {}}, Base64Case{"empty", "", true, {}}),
    [](const testing::TestParamInfo<Base64Case>& info) { return std::string(info.param.name); });

// An infinite layer's chunks, each a box and its gids, read as the box of
// its tiles: literal places and gids, as Tiled lays them.
struct ChunksCase {
    // Entry i of `gids` fills entry i of `boxes`, row by row, so the two lists must be equally
    // long.
    const char* name;
    std::vector<ChunkBox> boxes;
    std::vector<std::vector<std::uint32_t>> gids;
    // The box expected to enclose the tiles left after all chunks are laid, in tile positions that
    // may be negative; `laid` is that box row by row, with 0 where no chunk put a tile.
    long x, y, width, height;
    std::vector<std::uint32_t> laid;
};

class Chunks : public testing::TestWithParam<ChunksCase> {};

TEST_P(Chunks, AreLaidInOrderIntoTheBoxOfTheirTiles)
{
    const ChunksCase& c = GetParam();
    TiledLayer layer;
    // The reader asks for a chunk's gids by its index, so the case can serve them from its own
    // list.
    read_chunks(c.boxes, [&](std::size_t i) { return c.gids[i]; }, layer, {"m.tmx", 3});
    EXPECT_EQ(layer.x, c.x);
    EXPECT_EQ(layer.y, c.y);
    EXPECT_EQ(layer.width, c.width);
    EXPECT_EQ(layer.height, c.height);
    EXPECT_EQ(layer.gids, c.laid);
}

// In "one_chunk_cropped" the 7 is the third gid of a box 2 wide at (-4, 2), so it sits at (-4, 3)
// and the empty rest is cut away. In "two_apart" the tiles at (0, 0) and (3, -1) span 4 by 2 from
// (0, -1), which puts the 2 at index 3 and the 1 at index 4. The box must be taken after every
// chunk is laid: in "a_cleared_edge_shrinks_the_box" the later 0 removes the 3 and with it the
// last column.
INSTANTIATE_TEST_SUITE_P(
    , Chunks,
    testing::Values(
        ChunksCase{"one_chunk_cropped", {{-4, 2, 2, 2}}, {{0, 0, 7, 0}}, -4, 3, 1, 1, {7}},
        ChunksCase{"two_apart", {{0, 0, 1, 1}, {3, -1, 1, 1}}, {{1}, {2}}, 0, -1, 4, 2, {0, 0, 0, 2, 1, 0, 0, 0}},
        // Tiled's CSV export of these two is 0,-1,2: the later chunk's
        // empty tile clears the earlier one's.
        ChunksCase{"a_later_empty_tile_clears", {{0, 0, 3, 1}, {1, 0, 1, 1}}, {{1, 2, 3}, {0}}, 0, 0, 3, 1, {1, 0, 3}},
        ChunksCase{
            "a_cleared_edge_shrinks_the_box", {{0, 0, 3, 1}, {2, 0, 1, 1}}, {{1, 2, 3}, {0}}, 0, 0, 2, 1, {1, 2}},
        ChunksCase{"a_later_tile_replaces", {{0, 0, 2, 1}, {0, 0, 1, 1}}, {{1, 2}, {5}}, 0, 0, 2, 1, {5, 2}},
        ChunksCase{"all_cleared", {{0, 0, 1, 1}, {0, 0, 1, 1}}, {{4}, {0}}, 0, 0, 0, 0, {}}),
    [](const testing::TestParamInfo<ChunksCase>& info) { return std::string(info.param.name); });

// A CSV export names no external tileset, so the callback that would fetch one is left empty.
TiledMap csv(const std::string& text) { return read_tiled_map(text, "m.csv", {}); }

TEST(CsvExport, ReadsFlipsAsTheyAreWrittenAndEmptyAsNoTile)
{
    // Local ids become gids by adding 1 below the flip bits. -2147483645 is the word 0x80000003,
    // so it gives 0x80000004; 1073741827 is 0x40000003 and gives 0x40000004. 268435454 is the
    // largest id whose gid, 0x0FFFFFFF, still stays clear of the flip bits.
    const TiledMap map = csv("0,-2147483645,-1\n1073741827,4,268435454\n");
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0].gids, (std::vector<std::uint32_t>{1, 0x80000004u, 0, 0x40000004u, 5, 0x0FFFFFFFu}));
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
}

TEST(CsvExport, TakesAByteOrderMarkAndAnEndOfFileByte)
{
    // The literal is split because a hex escape takes every hex digit that follows, and the 1
    // would join \xBF. If the last byte stayed, it would count as a second row and be refused as
    // no number.
    EXPECT_EQ(csv("\xEF\xBB\xBF"
                  "1,2\r\n\x1A")
                  .layers[0]
                  .gids,
              (std::vector<std::uint32_t>{2, 3}));
}

TEST(CsvExport, CountsRowsPastWhatABgdHoldsWithoutKeepingThem)
{
    // 300 fields in all: the first zero, then 299 more with their commas.
    std::string row = "0";
    for (int i = 1; i < 300; ++i)
        row += ",0";
    // The width still reports all 300 fields, so a caller can refuse the map by its true size,
    // while each of the two rows keeps only its first kLargestLayerSide gids.
    const TiledMap map = csv(row + "\n" + row + "\n");
    EXPECT_EQ(map.width, 300);
    EXPECT_EQ(map.height, 2);
    EXPECT_EQ(map.layers[0].gids.size(), 2u * kLargestLayerSide);
}

struct RefusalCase {
    const char* name;
    std::string text;
    std::string message;  // what() of the TiledError
    // The line the error names, counted from 1; the JSON cases expect 0, for no line.
    long line;
};

class Refused : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, SaysWhyAndWhere)
{
    try {
        // The name has no extension, yet CSV, TMX and TMJ texts all pass through here, so the
        // format is told from the text. The callback reports each external tileset as unreadable,
        // which "tmx_missing_tileset" relies on.
        read_tiled_map(GetParam().text, "m", [](const std::string&, std::string&, std::string&) { return false; });
        // Reached only when nothing was thrown; without it a text wrongly accepted would pass the
        // test.
        ADD_FAILURE() << "read";
    } catch (const TiledError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
        EXPECT_EQ(error.line, GetParam().line);
    }
}

std::string deep_groups(int depth)
{
    std::string text = "<map width=\"1\" height=\"1\">\n";
    for (int i = 0; i < depth; ++i)
        text += "<group>";
    for (int i = 0; i < depth; ++i)
        text += "</group>";
    return text + "</map>";
}

// The numbers sit one step past each limit. 268435455 is 0x0FFFFFFF, whose gid would be
// 0x10000000, already a flip bit; -2147483649 is one below the smallest signed 32-bit word; 101
// groups is one more than the 100 allowed. The character reference 27 is decimal, so the message
// shows it as \x1b.
INSTANTIATE_TEST_SUITE_P(
    , Refused,
    testing::Values(
        RefusalCase{"csv_past_the_flip_bits", "268435455\n", "a tile id past 268435454: \"268435455\"", 1},
        RefusalCase{"csv_past_32_bits", "1,-2147483649\n", "a tile id that is no 32-bit word: \"-2147483649\"", 1},
        RefusalCase{"csv_dash_alone", "1\n-\n", "a tile id that is not a number: \"-\"", 2},
        RefusalCase{"csv_control_byte_escaped", std::string("1,\x07\n", 4), "a tile id that is not a number: \"\\x07\"",
                    1},
        RefusalCase{"tmx_groups_101_deep", deep_groups(101), "groups nested more than 100 deep", 2},
        RefusalCase{"tmx_missing_tileset", "<map><tileset firstgid=\"1\" source=\"t&#27;s.tsx\"/></map>",
                    "the tileset \"t\\x1bs.tsx\" cannot be read", 1},
        RefusalCase{"tmj_boolean_width", "{\"type\": \"map\", \"width\": true}",
                    "\"width\" is not a whole number: true", 0},
        RefusalCase{"tmj_width_below_32_bits", "{\"type\": \"map\", \"width\": -2147483649}",
                    "\"width\" is -2147483649, below -2147483648", 0},
        RefusalCase{"tmj_too_deep",
                    "{\"type\": \"map\", \"properties\": " + std::string(300, '[') + std::string(300, ']') + "}",
                    "JSON nested more than 216 deep", 0}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(Tmx, KeepsFlipBitsFlattensGroupsAndReadsExternalTilesets)
{
    // Unlike the CSV export, TMX data holds gids, so nothing is added: 2147483650 is 0x80000002,
    // gid 2 with the top flip bit, and stays that word.
    const std::string text =
        "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" source=\"sub/t.tsx\"/>"
        "<layer name=\"a\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2147483650</data></layer>"
        "<group name=\"town\"><group name=\"inn\"><layer name=\"b\" width=\"2\" height=\"1\"><data "
        "encoding=\"csv\">0,1</data></layer></group></group></map>";
    // Records each source the reader asks for, to show that the tileset is fetched once and by the
    // path as the map writes it.
    std::vector<std::string> asked;
    const TiledMap map =
        read_tiled_map(text, "m.tmx", [&asked](const std::string& source, std::string& bytes, std::string&) {
            asked.push_back(source);
            bytes = "<tileset name=\"ext\" tilecount=\"4\"><tile id=\"1\"><properties><property name=\"solid\" "
                    "value=\"1\"/></properties></tile></tileset>";
            // True tells the reader that `bytes` now holds the tileset's text.
            return true;
        });
    EXPECT_EQ(asked, std::vector<std::string>{"sub/t.tsx"});
    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[0].gids, (std::vector<std::uint32_t>{1, 0x80000002u}));
    EXPECT_EQ(map.layers[1].name, "b");
    EXPECT_EQ(layer_path(map, map.layers[0]), "a");
    EXPECT_EQ(layer_path(map, map.layers[1]), "town/inn/b");
    EXPECT_TRUE(layer_has_path(map, map.layers[1], "town/inn/b"));
    // Only the whole path matches: not its tail, the bare name, a path that skips a group, a
    // longer first name or a trailing slash.
    for (const char* other : {"inn/b", "b", "town/b", "xtown/inn/b", "town/inn/b/"})
        EXPECT_FALSE(layer_has_path(map, map.layers[1], other)) << other;
    ASSERT_EQ(map.tilesets.size(), 1u);
    // The count and the properties come from the fetched text, while the map itself gives only the
    // first gid. Properties are keyed by the tile's local id and kept as text.
    EXPECT_EQ(map.tilesets[0].tile_count, 4u);
    EXPECT_EQ(map.tilesets[0].tile_properties.at(1).at("solid"), "1");
}

TEST(Tmx, ALayerPastWhatABgdHoldsIsReadWithoutItsData)
{
    // 65536 times 65536 is 2 to the 32nd, which a 32-bit product would wrap to 0. The single gid
    // is far too few for that size, yet no error is raised, because the data is passed over; the
    // size is kept for the caller to judge.
    const TiledMap map = read_tiled_map("<map width=\"3\" height=\"2\"><layer name=\"c\" width=\"65536\" "
                                        "height=\"65536\"><data encoding=\"csv\">1</data></layer></map>",
                                        "m.tmx", {});
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0].width, 65536);
    EXPECT_TRUE(map.layers[0].gids.empty());
}

TEST(Tmj, ReadsInfiniteAsABooleanAndTheLayerArray)
{
    // Neither layer states a width or height of its own, and both are read all the same. The layer
    // inside the group follows the one before it in the flat list.
    const TiledMap map = read_tiled_map("{\"type\": \"map\", \"width\": 2, \"height\": 1, \"infinite\": false, "
                                        "\"layers\": [{\"type\": \"tilelayer\", \"name\": \"c\", \"data\": [3, 0]}, "
                                        "{\"type\": \"group\", \"name\": \"town\", \"layers\": [{\"type\": "
                                        "\"tilelayer\", \"name\": \"d\", \"data\": [0, 1]}]}]}",
                                        "m.tmj", {});
    EXPECT_FALSE(map.infinite);
    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[0].gids, (std::vector<std::uint32_t>{3, 0}));
    EXPECT_EQ(layer_path(map, map.layers[1]), "town/d");
}

TEST(TilesetOf, IsTheHighestFirstGidAtOrBelow)
{
    // The ranges overlap on purpose: the first tileset covers gids 1 to 10, the second 5 to 14.
    // Gid 5 goes to the second, whose first gid is higher, and still does with a flip bit set. Gid
    // 15 is past the second's last tile and belongs to none.
    TiledMap map;
    map.tilesets.resize(2);
    map.tilesets[0].first_gid = 1;
    map.tilesets[0].tile_count = 10;
    map.tilesets[1].first_gid = 5;
    map.tilesets[1].tile_count = 10;
    EXPECT_EQ(tileset_of(map, 4), &map.tilesets[0]);
    EXPECT_EQ(tileset_of(map, 5), &map.tilesets[1]);
    EXPECT_EQ(tileset_of(map, 0x80000005u), &map.tilesets[1]);
    EXPECT_EQ(tileset_of(map, 15), nullptr);
}

TEST(InQuotes, EscapesEveryControlByteAndNul)
{
    // The length 11 is given because the text holds a NUL, at which a plain literal would end.
    EXPECT_EQ(in_quotes(std::string("a\nb\tc\rd\x01\x7F\0e", 11)), "\"a\\nb\\tc\\rd\\x01\\x7f\\x00e\"");
    // Bytes from 0x80 up are no control bytes here, so UTF-8 text comes through unescaped.
    EXPECT_EQ(in_quotes("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
}
}  // namespace
