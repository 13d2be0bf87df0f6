// mapimport as its users meet it: each input format and encoding, the
// options, every refusal (status 1) and every malformed input (status 2),
// each with its exact message; and that a failed run makes or changes no
// file. Tiled's own reading of such maps is in tiled_reference_test.cpp.
#include "e2e/gzip_text.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A 3 x 2 map of 16 x 8 tiles over one tileset, its layers given.
std::string tmx(const std::string& inside, const std::string& map_attributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"3\" height=\"2\" "
           "tilewidth=\"16\" tileheight=\"8\" infinite=\"0\"" +
           map_attributes + ">\n" + inside + "</map>\n";
}
std::string csv_layer(const std::string& name, const std::string& data)
{
    return " <layer id=\"1\" name=\"" + name + "\" width=\"3\" height=\"2\">\n  <data encoding=\"csv\">\n" + data +
           "\n  </data>\n </layer>\n";
}
const std::string kTileset = " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"8\" tilecount=\"300\" "
                             "columns=\"10\">\n  <tile id=\"4\"><properties><property name=\"solid\" type=\"int\" "
                             "value=\"3\"/></properties></tile>\n </tileset>\n";
const std::string kMap = tmx(kTileset + csv_layer("cells", "1,2,0,\n5,0,255"));
// Its entries: 0, 1, blank / 4, blank, 254.
const std::string kEntries = bytes({0, 0, 1, 0, 0xFF, 0xFF, 4, 0, 0xFF, 0xFF, 254, 0});
const std::string kHeader = bytes({0x23, 0, 0, 0, 3, 2, 16, 8});
const std::string kWrote =
    "wrote m.bgd: 3 x 2 positions of 16 x 8 cells from layer \"cells\", 2 blank, no ATTR block\n";

struct ImportCase {
    const char* name;
    std::map<std::string, std::string> files;  // made before the run
    std::vector<std::string> args;
    int status;
    std::string out;                               // all of standard output
    std::string err;                               // all of standard error
    std::map<std::string, std::string> made = {};  // the files made or changed, with their bytes
    StandardInput input = StandardInput::null_device;
};

// Failures name the row, not its bytes.
void PrintTo(const ImportCase& row, std::ostream* out) { *out << row.name; }

class Mapimport : public ScratchDirTest<testing::TestWithParam<ImportCase>> {};

TEST_P(Mapimport, MessageStatusAndFiles)
{
    const ImportCase& row = GetParam();
    for (const auto& [name, contents] : row.files) {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << contents;
    }
    RunOptions options;
    options.input = row.input;
    options.input_file = dir_ / "m.tmx";
    const ProgramRun run = run_program(MAPIMPORT_PATH, row.args, dir_, options);

    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(escaped(run.out), escaped(as_console_text(row.out)));
    EXPECT_EQ(escaped(run.err), escaped(as_console_text(row.err)));
    std::map<std::string, std::string> expected = row.files;
    for (const auto& [name, contents] : row.made)
        expected[name] = contents;
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        if (entry.is_regular_file())
            found[fs::relative(entry.path(), dir_).generic_string()] = read_whole_file(entry.path());
    EXPECT_EQ(found.size(), expected.size());
    for (const auto& [name, contents] : expected)
        EXPECT_EQ(escaped(found[name]), escaped(contents)) << name;
}

const std::string kTsx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"ext\" "
                         "tilewidth=\"16\" tileheight=\"8\" tilecount=\"300\" columns=\"10\">\n <tile id=\"4\">"
                         "<properties><property name=\"solid\" type=\"int\" value=\"70000\"/></properties></tile>\n"
                         "</tileset>\n";
const std::string kTsj = "{\"type\": \"tileset\", \"name\": \"ext\", \"tilecount\": 300, \"tilewidth\": 16, "
                         "\"tileheight\": 8}";
std::string tmj(const std::string& data, const std::string& extra = "")
{
    return "{\"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": 3, \"height\": 2, \"tilewidth\": 16, "
           "\"tileheight\": 8, \"infinite\": false, \"tilesets\": [{\"firstgid\": 1, \"source\": \"sub/t.tsj\"}], "
           "\"layers\": [{\"type\": \"tilelayer\", \"name\": \"cells\", \"width\": 3, \"height\": 2, " +
           data + "}]" + extra + "}";
}
// 1,2,0,5,0,255 as little-endian words, in base64: plain, zlib, gzip, zstd
// (and 7 words, one too many, in zlib).
const std::string kPlain64 = "AQAAAAIAAAAAAAAABQAAAAAAAAD/AAAA";
const std::string kZlib64 = "eJxjZGBgYGKAAFYo/R+IAQSQAQg=";
const std::string kGzip64 = "H4sIAAAAAAACA2NkYGBgYoAAVij9H4gBaqiMrhgAAAA=";
const std::string kZstd64 = "KLUv/SQYpQAAYAEAAAACAAUA/wAAAAIAYOABFAFXxEX3";
const std::string kZlibTooLong64 = "eJxjZGBgYGKAAFYo/R+I2YEYAAjMAQ8=";
std::string base64_layer(const std::string& compression, const std::string& data)
{
    return " <layer name=\"cells\" width=\"3\" height=\"2\">\n  <data encoding=\"base64\" compression=\"" +
           compression + "\">" + data + "</data>\n </layer>\n";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Formats, Mapimport,
    testing::Values(
        ImportCase{"tmx_csv", {{"m.tmx", kMap}}, {"m.tmx"}, 0, kWrote, "", {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmx_base64", {{"m.tmx", tmx(kTileset + " <layer name=\"cells\" width=\"3\" height=\"2\"><data "
                   "encoding=\"base64\">\n   " + kPlain64 + "\n  </data></layer>\n")}}, {"m.tmx"}, 0, kWrote, "",
                   {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmx_base64_zlib", {{"m.tmx", tmx(kTileset + base64_layer("zlib", kZlib64))}}, {"m.tmx"}, 0, kWrote, "",
                   {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmx_base64_gzip", {{"m.tmx", tmx(kTileset + base64_layer("gzip", kGzip64))}}, {"m.tmx"}, 0, kWrote, "",
                   {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmx_base64_zstd", {{"m.tmx", tmx(kTileset + base64_layer("zstd", kZstd64))}}, {"m.tmx"}, 0, kWrote, "",
                   {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmj_base64_zstd", {{"m.tmj", tmj("\"encoding\": \"base64\", \"compression\": \"zstd\", \"data\": \"" +
                   kZstd64 + "\"")}, {"sub/t.tsj", kTsj}}, {"m.tmj"}, 0, kWrote, "", {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmx_tile_elements", {{"m.tmx", tmx(kTileset + " <layer name=\"cells\" width=\"3\" height=\"2\"><data>"
                   "<tile gid=\"1\"/><tile gid=\"2\"/><tile/><tile gid=\"5\"/><tile gid=\"0\"/><tile gid=\"255\"/>"
                   "</data></layer>\n")}}, {"m.tmx"}, 0, kWrote, "", {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmx_external_tileset_and_group", {{"m.tmx", tmx(" <tileset firstgid=\"1\" source=\"sub/t.tsx\"/>\n"
                   " <group name=\"g\">\n" + csv_layer("cells", "1,2,0,\n5,0,255") + " </group>\n")},
                   {"sub/t.tsx", kTsx}}, {"m.tmx"}, 0, kWrote, "", {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmj_array_and_external_tsj", {{"m.tmj", tmj("\"data\": [1, 2, 0, 5, 0, 255]")}, {"sub/t.tsj", kTsj}},
                   {"m.tmj"}, 0, kWrote, "", {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"tmj_base64", {{"m.json", tmj("\"encoding\": \"base64\", \"data\": \"" + kPlain64 + "\"")},
                   {"sub/t.tsj", kTsj}}, {"m.json"}, 0, kWrote, "", {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"csv_export", {{"m.csv", "0,1,-1\n4,-1,254\n"}}, {"m.csv"}, 0,
                   "wrote m.bgd: 3 x 2 positions of 32 x 32 cells from layer \"csv\", 2 blank, no ATTR block\n", "",
                   {{"m.bgd", bytes({0x23, 0, 0, 0, 3, 2, 32, 32}) + kEntries}}},
        ImportCase{"standard_input_with_output", {{"m.tmx", kMap}}, {"-o", "o.bgd", "-"}, 0,
                   "wrote o.bgd: 3 x 2 positions of 16 x 8 cells from layer \"cells\", 2 blank, no ATTR block\n", "",
                   {{"o.bgd", kHeader + kEntries}}, StandardInput::file},
        ImportCase{"quiet_and_raw", {{"m.tmx", kMap}}, {"-q", "--raw", "m.raw", "m.tmx"}, 0, "", "",
                   {{"m.bgd", kHeader + kEntries}, {"m.raw", bytes({0, 1, 255, 4, 255, 254})}}},
        ImportCase{"attr_layer_16_bits", {{"m.tmx", tmx(kTileset + csv_layer("cells", "1,2,0,\n5,0,255") +
                   csv_layer("flags", "0,3,1,\n0,0,300"))}}, {"-q", "--attr-layer", "flags", "--atl", "16", "m.tmx"}, 0,
                   "", "", {{"m.bgd", bytes({0x23, 0, 0, 0xC0, 3, 2, 16, 8}) + kEntries + bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 43, 1})}}},
        ImportCase{"attr_property", {{"m.tmx", kMap}}, {"-q", "--attr-property", "solid", "m.tmx"}, 0, "", "",
                   {{"m.bgd", bytes({0x23, 0, 0, 0x40, 3, 2, 16, 8}) + kEntries + bytes({0, 0, 0, 3, 0, 0})}}},
        ImportCase{"map_properties_set_the_flags", {{"m.tmx", tmx(" <properties><property name=\"att\" type=\"bool\" "
                   "value=\"true\"/><property name=\"atl\" type=\"int\" value=\"16\"/></properties>\n" + kTileset +
                   csv_layer("cells", "1,2,0,\n5,0,255"))}}, {"-q", "m.tmx"}, 0, "", "",
                   {{"m.bgd", bytes({0x23, 0, 0, 0xC0, 3, 2, 16, 8}) + kEntries + std::string(12, '\0')}}},
        ImportCase{"layer_chosen_by_name", {{"m.tmx", tmx(kTileset + csv_layer("back", "1,1,1,\n1,1,1") +
                   csv_layer("cells", "1,2,0,\n5,0,255"))}}, {"-q", "-l", "cells", "m.tmx"}, 0, "", "",
                   {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"cells_within_the_cel_file", {{"m.tmx", kMap}, {"t.cel", bytes({0x22, 3, 0, 0, 255, 0, 3, 4})}},
                   {"-q", "--cells", "t.cel", "m.tmx"}, 0, "", "", {{"m.bgd", kHeader + kEntries}}},
        ImportCase{"double_dash", {{"-m.tmx", kMap}}, {"-q", "--", "-m.tmx"}, 0, "", "", {{"-m.bgd", kHeader + kEntries}}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

const std::string kOld = "old output\n";
INSTANTIATE_TEST_SUITE_P(
    Refused, Mapimport,
    testing::Values(
        ImportCase{"map_too_wide", {{"m.tmx", "<map orientation=\"orthogonal\" width=\"256\" height=\"1\" tilewidth=\"8\" "
                   "tileheight=\"8\"><layer name=\"a\" width=\"256\" height=\"1\"/></map>"}, {"m.bgd", kOld}}, {"m.tmx"}, 1, "",
                   "mapimport: m.tmx: the map is 256 x 1 tiles; a BGD map is at most 255 x 255\n"},
        ImportCase{"tile_too_large", {{"m.tmx", "<map width=\"1\" height=\"1\" tilewidth=\"256\" tileheight=\"8\"/>"}},
                   {"m.tmx"}, 1, "", "mapimport: m.tmx: the tiles are 256 x 8 pixels; a BGD cell is at most 255 x 255\n"},
        ImportCase{"index_above_254", {{"m.tmx", tmx(kTileset + csv_layer("cells", "1,2,0,\n5,0,256"))}}, {"m.tmx"}, 1, "",
                   "mapimport: m.tmx: the cell index 255 at (2, 1) is above 254, the last a BGD entry holds\n"},
        ImportCase{"two_tilesets", {{"m.tmx", tmx(" <tileset firstgid=\"1\" name=\"a\" tilecount=\"4\"/>\n <tileset "
                   "firstgid=\"5\" name=\"b\" tilecount=\"4\"/>\n" + csv_layer("cells", "1,2,0,\n5,0,1"))}}, {"m.tmx"}, 1,
                   "", "mapimport: m.tmx: the cells come from the tilesets \"a\" and, at (0, 1), \"b\"; a BGD map indexes "
                   "one cell set\n"},
        ImportCase{"flipped_tile", {{"m.tmx", tmx(kTileset + csv_layer("cells", "1,2147483650,0,\n5,0,1"))}}, {"m.tmx"}, 1,
                   "", "mapimport: m.tmx: the tile at (1, 0) of layer \"cells\" is flipped or rotated; a BGD entry has no "
                   "flip\n"},
        ImportCase{"isometric", {{"m.tmx", "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"8\" "
                   "tileheight=\"8\"/>"}}, {"m.tmx"}, 1, "", "mapimport: m.tmx: the map is isometric; a BGD map is "
                   "orthogonal\n"},
        ImportCase{"infinite", {{"m.tmx", "<map infinite=\"1\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>"}},
                   {"m.tmx"}, 1, "", "mapimport: m.tmx: the map is infinite; a BGD map has a fixed size\n"},
        ImportCase{"layer_of_the_wrong_size", {{"m.tmx", tmx(kTileset + " <layer name=\"cells\" width=\"2\" height=\"2\">"
                   "<data encoding=\"csv\">1,1,1,1</data></layer>\n")}}, {"m.tmx"}, 1, "",
                   "mapimport: m.tmx: the layer \"cells\" is 2 x 2 tiles, the map 3 x 2\n"},
        ImportCase{"missing_layer", {{"m.tmx", kMap}}, {"-l", "ground", "m.tmx"}, 1, "",
                   "mapimport: m.tmx: no tile layer named \"ground\" for the cells; the tile layers are \"cells\"\n"},
        ImportCase{"attr_too_wide", {{"m.tmx", tmx(kTileset + csv_layer("cells", "1,2,0,\n5,0,255") +
                   csv_layer("flags", "0,3,1,\n0,0,300"))}}, {"--attr-layer", "flags", "m.tmx"}, 1, "",
                   "mapimport: m.tmx: the ATTR entry 299 at (2, 1) does not fit 8 bits\n"},
        ImportCase{"index_beyond_the_cells", {{"m.tmx", kMap}, {"t.cel", bytes({0x22, 3, 0, 0, 4, 0, 3, 4})}},
                   {"--cells", "t.cel", "m.tmx"}, 1, "", "mapimport: m.tmx: the cell index 4 at (0, 1) is not below the 4 "
                   "cells of t.cel\n"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Malformed, Mapimport,
    testing::Values(
        ImportCase{"bad_xml", {{"m.tmx", "<map>\n<layer>\n</map>\n"}, {"m.bgd", kOld}}, {"m.tmx"}, 2, "",
                   "mapimport: m.tmx:3: not well-formed XML: Start-end tags mismatch\n"},
        ImportCase{"bad_json", {{"m.tmj", "{\"type\": \"map\",\n \"width\": 3,,\n}"}}, {"m.tmj"}, 2, "",
                   "mapimport: m.tmj:2: not well-formed JSON: [json.exception.parse_error.101] parse error at line 2, "
                   "column 13: syntax error while parsing object key - unexpected ','; expected string literal\n"},
        ImportCase{"bad_base64", {{"m.tmx", tmx(kTileset + " <layer name=\"cells\" width=\"3\" height=\"2\">\n<data "
                   "encoding=\"base64\">AQ!A</data></layer>\n")}}, {"m.tmx"}, 2, "",
                   "mapimport: m.tmx:7: the layer data is not valid base64\n"},
        ImportCase{"zlib_truncated", {{"m.tmx", tmx(kTileset + " <layer name=\"cells\" width=\"3\" height=\"2\">\n<data "
                   "encoding=\"base64\" compression=\"zlib\">eJxjZGBgYGQAAA==</data></layer>\n")}}, {"m.tmx"}, 2, "",
                   "mapimport: m.tmx:7: the zlib stream of the layer data is truncated\n"},
        ImportCase{"json_number_too_large", {{"m.tmj", "{\"type\": \"map\", \"width\": 744e444444444444444444}"}}, {"m.tmj"},
                   2, "", "mapimport: m.tmj: JSON that cannot be read: [json.exception.out_of_range.406] number overflow "
                   "parsing '744e444444444444444444'\n"},
        ImportCase{"zlib_inflates_too_far", {{"m.tmx", tmx(kTileset + base64_layer("zlib", kZlibTooLong64))}}, {"m.tmx"}, 2,
                   "", "mapimport: m.tmx:7: the zlib stream of the layer data inflates to more than 24 bytes\n"},
        ImportCase{"zstd_truncated", {{"m.tmx", tmx(kTileset + base64_layer("zstd", kZstd64.substr(0, 24)))}}, {"m.tmx"}, 2,
                   "", "mapimport: m.tmx:7: the zstd stream of the layer data is truncated or corrupt (Src size is "
                   "incorrect)\n"},
        ImportCase{"wrong_size_data", {{"m.tmx", tmx(kTileset + csv_layer("cells", "1,2,0,\n5,0"))}}, {"m.tmx"}, 2, "",
                   "mapimport: m.tmx:7: the layer data holds 5 tiles where the layer has 6\n"},
        ImportCase{"csv_row_of_the_wrong_length", {{"m.csv", "0,1,2\n0,1\n"}}, {"m.csv"}, 2, "",
                   "mapimport: m.csv:2: a row of 2 tiles where the first row has 3\n"},
        ImportCase{"missing_external_tileset", {{"m.tmx", tmx(" <tileset firstgid=\"1\" source=\"nowhere.tsx\"/>\n" +
                   csv_layer("cells", "1,2,0,\n5,0,255"))}}, {"m.tmx"}, 2, "",
                   "mapimport: m.tmx:3: the tileset \"nowhere.tsx\" cannot be read\n"},
        ImportCase{"non_numeric_gid", {{"m.tmx", tmx(kTileset + csv_layer("cells", "1,2,x,\n5,0,255"))}}, {"m.tmx"}, 2, "",
                   "mapimport: m.tmx:8: a gid that is not a number: \"x\"\n"},
        ImportCase{"missing_map", {}, {"m.tmx"}, 2, "", "mapimport: m.tmx: cannot be read\n"},
        ImportCase{"output_is_the_map", {{"m.tmx", kMap}}, {"-o", "m.tmx", "m.tmx"}, 2, "",
                   "mapimport: m.tmx is m.tmx itself: it would be replaced\n"},
        ImportCase{"standard_input_without_output", {}, {"-"}, 2, "",
                   "mapimport: a map from standard input needs -o FILE\nTry 'mapimport --help'.\n"},
        ImportCase{"unknown_option", {}, {"-x"}, 2, "", "mapimport: unknown option -x\nTry 'mapimport --help'.\n"},
        ImportCase{"atl_12", {}, {"--atl", "12", "m.tmx"}, 2, "", "mapimport: --atl is 8 or 16\nTry 'mapimport --help'.\n"},
        ImportCase{"two_attr_sources", {}, {"--attr-layer", "a", "--attr-property", "b", "m.tmx"}, 2, "",
                   "mapimport: --attr-layer and --attr-property do not go together\nTry 'mapimport --help'.\n"},
        ImportCase{"no_map", {}, {}, 2, "", "mapimport: no MAP given\nTry 'mapimport --help'.\n"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// What an attacker or a careless user gives: sizes that a file claims,
// deep nesting, outputs over inputs, failed second outputs, numbers past
// their range, Tiled's own CSV flips, bytes that would break a message.
std::string nested(const std::string& open, const std::string& close, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}
std::string tmj_of(const std::string& members)
{
    return "{\"type\": \"map\", \"width\": 3, \"height\": 2, \"tilewidth\": 16, \"tileheight\": 8, " + members + "}";
}
const std::string kExternalMap = tmx(" <tileset firstgid=\"1\" source=\"sub/t.tsx\"/>\n" +
                                     csv_layer("cells", "1,2,0,\n5,0,255"));
const std::string kCsvWrote =
    "wrote m.bgd: 3 x 2 positions of 32 x 32 cells from layer \"csv\", 2 blank, no ATTR block\n";

INSTANTIATE_TEST_SUITE_P(
    Hardened, Mapimport,
    testing::Values(
        ImportCase{"layer_claims_65536_squared", {{"m.tmx", tmx(kTileset + " <layer name=\"cells\" width=\"65536\" "
                   "height=\"65536\"><data encoding=\"base64\" compression=\"zlib\">" + kZlib64 + "</data></layer>\n")}},
                   {"m.tmx"}, 1, "", "mapimport: m.tmx: the layer \"cells\" is 65536 x 65536 tiles, the map 3 x 2\n"},
        ImportCase{"tmj_layer_claims_65536_squared", {{"m.tmj", tmj_of("\"tilesets\": [{\"firstgid\": 1, \"name\": \"t\"}], "
                   "\"layers\": [{\"type\": \"tilelayer\", \"name\": \"cells\", \"width\": 65536, \"height\": 65536, "
                   "\"encoding\": \"base64\", \"compression\": \"zlib\", \"data\": \"" + kZlib64 + "\"}]")}},
                   {"m.tmj"}, 1, "", "mapimport: m.tmj: the layer \"cells\" is 65536 x 65536 tiles, the map 3 x 2\n"},
        ImportCase{"tmx_groups_100000_deep", {{"m.tmx", tmx(kTileset + nested("<group>", "</group>", 100000) + "\n")}},
                   {"m.tmx"}, 2, "", "mapimport: m.tmx:6: groups nested more than 100 deep\n"},
        ImportCase{"tmj_groups_101_deep", {{"m.tmj", tmj_of("\"layers\": [" + nested("{\"type\": \"group\", \"layers\": [",
                   "]}", 101) + "]")}}, {"m.tmj"}, 2, "", "mapimport: m.tmj: groups nested more than 100 deep\n"},
        ImportCase{"tmj_groups_20000_deep", {{"m.tmj", tmj_of("\"layers\": [" + nested("{\"type\": \"group\", \"layers\": [",
                   "]}", 20000) + "]")}}, {"m.tmj"}, 2, "", "mapimport: m.tmj: JSON nested more than 216 deep\n"},
        ImportCase{"tmj_property_of_100000_arrays", {{"m.tmj", tmj_of("\"properties\": [{\"name\": \"p\", \"value\": " +
                   nested("[", "]", 100000) + "}]")}}, {"m.tmj"}, 2, "", "mapimport: m.tmj: JSON nested more than 216 deep\n"},
        ImportCase{"output_is_a_tileset_the_map_reads", {{"m.tmx", kExternalMap}, {"sub/t.tsx", kTsx}},
                   {"-o", "sub/t.tsx", "m.tmx"}, 2, "", "mapimport: sub/t.tsx is sub/t.tsx itself: it would be replaced\n"},
        ImportCase{"raw_is_a_tileset_the_map_reads", {{"m.tmx", kExternalMap}, {"sub/t.tsx", kTsx}},
                   {"--raw", "sub/../sub/t.tsx", "m.tmx"}, 2, "",
                   "mapimport: sub/../sub/t.tsx is sub/t.tsx itself: it would be replaced\n"},
        ImportCase{"raw_is_a_directory", {{"m.tmx", kMap}, {"m.bgd", kOld}, {"d/k", ""}}, {"--raw", "d", "m.tmx"}, 2, "",
                   "mapimport: d: cannot be written\n"},
        ImportCase{"raw_in_no_directory", {{"m.tmx", kMap}, {"m.bgd", kOld}}, {"--raw", "nodir/x.raw", "m.tmx"}, 2, "",
                   "mapimport: nodir/x.raw: cannot be written\n"},
        ImportCase{"raw_names_the_new_output_again", {{"m.tmx", kMap}}, {"--raw", "./m.bgd", "m.tmx"}, 2, "",
                   "mapimport: --raw and -o name the same file m.bgd\n"},
        ImportCase{"output_to_standard_output", {{"m.tmx", kMap}}, {"-o", "-", "m.tmx"}, 0, kHeader + kEntries, ""},
        ImportCase{"overlapping_tilesets_read_as_tiled_reads_them", {{"m.tmx", tmx(" <tileset firstgid=\"1\" name=\"a\" "
                   "tilecount=\"10\"/>\n <tileset firstgid=\"5\" name=\"b\" tilecount=\"10\"/>\n" +
                   csv_layer("cells", "1,5,0,\n6,0,2"))}}, {"m.tmx"}, 1, "", "mapimport: m.tmx: the cells come from the "
                   "tilesets \"a\" and, at (1, 0), \"b\"; a BGD map indexes one cell set\n"},
        ImportCase{"csv_flipped_as_tiled_exports_it", {{"m.csv", "0,-2147483645,-1\n1,-1,1073741827\n"}}, {"m.csv"}, 1, "",
                   "mapimport: m.csv: the tile at (1, 0) of layer \"csv\" is flipped or rotated; a BGD entry has no flip\n"},
        ImportCase{"csv_id_at_the_limit_is_read", {{"m.csv", "251658240\n"}}, {"m.csv"}, 1, "",
                   "mapimport: m.csv: the cell index 251658240 at (0, 0) is above 254, the last a BGD entry holds\n"},
        ImportCase{"csv_id_past_the_limit", {{"m.csv", "268435455\n"}}, {"m.csv"}, 2, "",
                   "mapimport: m.csv:1: a tile id past 268435454: \"268435455\"\n"},
        ImportCase{"csv_id_past_32_bits", {{"m.csv", "4294967296\n"}}, {"m.csv"}, 2, "",
                   "mapimport: m.csv:1: a tile id that is no 32-bit word: \"4294967296\"\n"},
        ImportCase{"csv_with_a_byte_order_mark_and_an_end_of_file_byte", {{"m.csv", "\xEF\xBB\xBF" "0,1,-1\r\n4,-1,254\r\n"
                   "\x1A"}}, {"m.csv"}, 0, kCsvWrote, "", {{"m.bgd", bytes({0x23, 0, 0, 0, 3, 2, 32, 32}) + kEntries}}},
        ImportCase{"control_bytes_escaped_in_a_message", {{"m.csv", std::string("0,a\x01\x1B[2Jb\n", 9)}}, {"m.csv"}, 2, "",
                   "mapimport: m.csv:1: a tile id that is not a number: \"a\\x01\\x1b[2Jb\"\n"},
        ImportCase{"tmj_width_past_its_range", {{"m.tmj", "{\"type\": \"map\", \"width\": 18446744073709551615}"}},
                   {"m.tmj"}, 2, "", "mapimport: m.tmj: \"width\" is 18446744073709551615, past 2147483647\n"},
        ImportCase{"tmj_firstgid_true", {{"m.tmj", tmj_of("\"tilesets\": [{\"firstgid\": true, \"name\": \"t\"}]")}},
                   {"m.tmj"}, 2, "", "mapimport: m.tmj: \"firstgid\" is not a whole number: true\n"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

#if !defined(_WIN32)
INSTANTIATE_TEST_SUITE_P(
    Devices, Mapimport,
    testing::Values(
        ImportCase{"raw_to_a_full_device_keeps_the_map", {{"m.tmx", kMap}, {"m.bgd", kOld}}, {"--raw", "/dev/full", "m.tmx"},
                   2, "", "mapimport: /dev/full: cannot be written\n"},
        ImportCase{"endless_map", {}, {"-o", "o.bgd", "/dev/zero"}, 2, "",
                   "mapimport: /dev/zero: is larger than 33554432 bytes, more than any map that is read\n"},
        ImportCase{"endless_tileset", {{"m.tmx", tmx(" <tileset firstgid=\"1\" source=\"/dev/zero\"/>\n" +
                   csv_layer("cells", "1,2,0,\n5,0,255"))}}, {"m.tmx"}, 2, "",
                   "mapimport: m.tmx:3: the tileset \"/dev/zero\" cannot be read\n"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });
#endif
// clang-format on

// A map that a gzip file holds is read no further than the largest map:
// 40 MiB of spaces in 40 KiB are refused, in no more memory than that.
TEST(MapimportBounds, AGzipMapPastTheLargestIsRefused)
{
    const fs::path dir = fresh_test_dir("mapimport_gzip_bomb");
    std::ofstream(dir / "m.tmx.gz", std::ios::binary) << gzipped(std::string(40 << 20, ' '));
    const ProgramRun run = run_program(MAPIMPORT_PATH, {"m.tmx.gz"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, as_console_text("mapimport: m.tmx.gz: a gzip file that inflates to more than 33554432 bytes, "
                                       "more than any map or tileset that is read\n"));
    EXPECT_FALSE(fs::exists(dir / "m.bgd"));
    fs::remove_all(dir);
}

#if !defined(_WIN32)
// A tileset that is a FIFO nobody writes is not waited for.
TEST(MapimportBounds, ATilesetThatIsAFifoIsRefusedAtOnce)
{
    const fs::path dir = fresh_test_dir("mapimport_fifo_tileset");
    std::ofstream(dir / "m.tmx", std::ios::binary) << kExternalMap;
    fs::create_directories(dir / "sub");
    ASSERT_EQ(mkfifo((dir / "sub/t.tsx").c_str(), 0600), 0);
    RunOptions options;
    options.limit = std::chrono::seconds(20);
    const ProgramRun run = run_program(MAPIMPORT_PATH, {"m.tmx"}, dir, options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mapimport: m.tmx:3: the tileset \"sub/t.tsx\" cannot be read\n");
    EXPECT_FALSE(fs::exists(dir / "m.bgd"));
    fs::remove_all(dir);
}
#endif

TEST(MapimportHelp, NamesEveryOptionAndTheVersion)
{
    const fs::path dir = fresh_test_dir("mapimport_help");
    const ProgramRun help = run_program(MAPIMPORT_PATH, {"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--help", "--version", "-o, --output FILE", "-l, --layer NAME", "--attr-layer NAME",
                               "--attr-property NAME", "--atl 8|16", "--cells FILE", "--raw FILE", "-q, --quiet"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const ProgramRun version = run_program(MAPIMPORT_PATH, {"--version"}, dir);
    EXPECT_EQ(version.out, as_console_text(std::string("mapimport (Tilewright) ") + TILEWRIGHT_VERSION + "\n"));
    fs::remove_all(dir);
}
}  // namespace
