// mapimport as its users meet it, where a case needs more than a golden
// folder holds: inputs made to be large or deep, names of devices, FIFOs,
// each with its exact message, and that a failed run makes or changes no
// file. Each format and encoding, the options, the refusals (status 1) and
// the malformed maps (status 2) are golden cases (tests/golden/mapimport);
// Tiled's own reading of such maps is in tiled_reference_test.cpp.
#include "e2e/gzip_text.h"
#include "support/run_program.h"
#include "support/same_bytes.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include "e2e/mapimport_table.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace mapimport_rows;

// Its entries: 0, 1, blank / 4, blank, 254.
const std::string kEntries = bytes({0, 0, 1, 0, 0xFF, 0xFF, 4, 0, 0xFF, 0xFF, 254, 0});
const std::string kHeader = bytes({0x23, 0, 0, 0, 3, 2, 16, 8});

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
    EXPECT_TRUE(same_bytes(as_console_text(row.out), run.out)) << "standard output";
    EXPECT_TRUE(same_bytes(as_console_text(row.err), run.err)) << "standard error";
    std::map<std::string, std::string> expected = row.files;
    for (const auto& [name, contents] : row.made)
        expected[name] = contents;
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        if (entry.is_regular_file())
            found[fs::relative(entry.path(), dir_).generic_string()] = read_whole_file(entry.path());
    EXPECT_EQ(found.size(), expected.size());
    for (const auto& [name, contents] : expected)
        EXPECT_TRUE(same_bytes(contents, found[name])) << name;
}

const std::string kTsx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"ext\" "
                         "tilewidth=\"16\" tileheight=\"8\" tilecount=\"300\" columns=\"10\">\n <tile id=\"4\">"
                         "<properties><property name=\"solid\" type=\"int\" value=\"70000\"/></properties></tile>\n"
                         "</tileset>\n";
// 1,2,0,5,0,255 as little-endian words, zlib-compressed, in base64.
const std::string kZlib64 = "eJxjZGBgYGKAAFYo/R+IAQSQAQg=";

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
const std::string kCsvWrote =
    "wrote m.bgd: 3 x 2 positions of 32 x 32 cells from layer \"csv\", 2 blank, no ATTR block\n";

INSTANTIATE_TEST_SUITE_P(
    Hardened, Mapimport,
    testing::Values(
        ImportCase{"layer_claims_65536_squared",
                   {{"m.tmx", tmx(kTileset +
                                  " <layer name=\"cells\" width=\"65536\" "
                                  "height=\"65536\"><data encoding=\"base64\" compression=\"zlib\">" +
                                  kZlib64 + "</data></layer>\n")}},
                   {"m.tmx"},
                   1,
                   "",
                   "mapimport: m.tmx: the layer \"cells\" is 65536 x 65536 tiles, the map 3 x 2\n"},
        ImportCase{
            "tmj_layer_claims_65536_squared",
            {{"m.tmj",
              tmj_of("\"tilesets\": [{\"firstgid\": 1, \"name\": \"t\"}], "
                     "\"layers\": [{\"type\": \"tilelayer\", \"name\": \"cells\", \"width\": 65536, \"height\": 65536, "
                     "\"encoding\": \"base64\", \"compression\": \"zlib\", \"data\": \"" +
                     kZlib64 + "\"}]")}},
            {"m.tmj"},
            1,
            "",
            "mapimport: m.tmj: the layer \"cells\" is 65536 x 65536 tiles, the map 3 x 2\n"},
        ImportCase{"tmx_groups_100000_deep",
                   {{"m.tmx", tmx(kTileset + nested("<group>", "</group>", 100000) + "\n")}},
                   {"m.tmx"},
                   2,
                   "",
                   "mapimport: m.tmx:6: groups nested more than 100 deep\n"},
        ImportCase{
            "tmj_groups_101_deep",
            {{"m.tmj", tmj_of("\"layers\": [" + nested("{\"type\": \"group\", \"layers\": [", "]}", 101) + "]")}},
            {"m.tmj"},
            2,
            "",
            "mapimport: m.tmj: groups nested more than 100 deep\n"},
        ImportCase{
            "tmj_groups_20000_deep",
            {{"m.tmj", tmj_of("\"layers\": [" + nested("{\"type\": \"group\", \"layers\": [", "]}", 20000) + "]")}},
            {"m.tmj"},
            2,
            "",
            "mapimport: m.tmj: JSON nested more than 216 deep\n"},
        ImportCase{
            "tmj_property_of_100000_arrays",
            {{"m.tmj", tmj_of("\"properties\": [{\"name\": \"p\", \"value\": " + nested("[", "]", 100000) + "}]")}},
            {"m.tmj"},
            2,
            "",
            "mapimport: m.tmj: JSON nested more than 216 deep\n"},
        ImportCase{"output_is_a_tileset_the_map_reads",
                   {{"m.tmx", kExternalMap}, {"sub/t.tsx", kTsx}},
                   {"-o", "sub/t.tsx", "m.tmx"},
                   2,
                   "",
                   "mapimport: sub/t.tsx is sub/t.tsx itself: the BGD file would replace it\n"},
        ImportCase{"raw_is_a_tileset_the_map_reads",
                   {{"m.tmx", kExternalMap}, {"sub/t.tsx", kTsx}},
                   {"--raw", "sub/../sub/t.tsx", "m.tmx"},
                   2,
                   "",
                   "mapimport: sub/../sub/t.tsx is sub/t.tsx itself: the raw array would replace it\n"},
        ImportCase{"raw_is_a_directory",
                   {{"m.tmx", kMap}, {"m.bgd", kOld}, {"d/k", ""}},
                   {"--raw", "d", "m.tmx"},
                   2,
                   "",
                   "mapimport: cannot create d: " + kDirectoryReason + "\n"},
        ImportCase{"raw_in_no_directory",
                   {{"m.tmx", kMap}, {"m.bgd", kOld}},
                   {"--raw", "nodir/x.raw", "m.tmx"},
                   2,
                   "",
                   "mapimport: cannot create nodir/x.raw: No such file or directory\n"},
        ImportCase{"raw_names_the_new_output_again",
                   {{"m.tmx", kMap}},
                   {"--raw", "./m.bgd", "m.tmx"},
                   2,
                   "",
                   "mapimport: --raw and -o name the same file m.bgd\n"},
        ImportCase{"output_to_standard_output", {{"m.tmx", kMap}}, {"-o", "-", "m.tmx"}, 0, kHeader + kEntries, ""},
        // Across several tilesets a cell index is the gid - 1; b holds gid 5,
        // and its property, as Tiled reads it.
        ImportCase{"overlapping_tilesets_read_as_tiled_reads_them",
                   {{"m.tmx", tmx(" <tileset firstgid=\"1\" name=\"a\" tilecount=\"10\"/>\n <tileset "
                                  "firstgid=\"5\" name=\"b\" tilecount=\"10\">\n  <tile id=\"0\"><properties>"
                                  "<property name=\"solid\" type=\"bool\" value=\"true\"/></properties></tile>\n"
                                  " </tileset>\n" +
                                  csv_layer("cells", "1,5,0,\n6,0,2"))}},
                   {"-q", "--attr-property", "solid", "m.tmx"},
                   0,
                   "",
                   "",
                   {{"m.bgd", bytes({0x23, 0, 0, 0x40, 3,    2, 16, 8, 0, 0, 4, 0, 0xFF,
                                     0xFF, 5, 0, 0xFF, 0xFF, 1, 0,  0, 1, 0, 0, 0, 0})}}},
        ImportCase{"csv_flips_kept_in_their_bits",
                   {{"m.csv", "0,-2147483645,-1\n1,-1,1073741827\n"}},
                   {"-q", "--flip-bits", "0,1,2", "m.csv"},
                   0,
                   "",
                   "",
                   {{"m.bgd", bytes({0x23, 0, 0, 0x40, 3,    2, 32, 32, 0, 0, 3, 0, 0xFF,
                                     0xFF, 1, 0, 0xFF, 0xFF, 3, 0,  0,  1, 0, 0, 0, 2})}}},
        ImportCase{"csv_with_a_byte_order_mark_and_an_end_of_file_byte",
                   {{"m.csv", "\xEF\xBB\xBF"
                              "0,1,-1\r\n4,-1,254\r\n"
                              "\x1A"}},
                   {"m.csv"},
                   0,
                   kCsvWrote,
                   "",
                   {{"m.bgd", bytes({0x23, 0, 0, 0, 3, 2, 32, 32}) + kEntries}}}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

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

// A level map of three tiles of t.tsx (a tileset of 300), its gids given.
std::string level_of(const std::string& gids)
{
    return "<map orientation=\"orthogonal\" width=\"3\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" source=\"t.tsx\"/><layer name=\"g\" width=\"3\" height=\"1\">"
           "<data encoding=\"csv\">" +
           gids + "</data></layer></map>";
}

// Rebuilding a level set: the levels whose bytes do not change are left as
// they are (their times kept, for Ninja's restat), the list is written only
// when a tile is added to it, and --frozen refuses that tile instead.
TEST(MapimportLevelSet, LeavesWhatDoesNotChangeAsItIsAndKeepsEveryCell)
{
    const fs::path dir = fresh_test_dir("mapimport_level_set");
    fs::create_directories(dir / "out");
    std::ofstream(dir / "t.tsx") << "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"300\"/>";
    std::ofstream(dir / "a.tmx") << level_of("1,2,3");
    std::ofstream(dir / "b.tmx") << level_of("3,4,0");
    std::ofstream(dir / "c.tmx") << level_of("5,1,1");
    const std::vector<std::string> args = {"-q",         "--output-dir", "out",   "--cell-list",
                                           "cells.json", "a.tmx",        "b.tmx", "c.tmx"};
    ASSERT_EQ(run_program(MAPIMPORT_PATH, args, dir).status, 0);
    const std::string first_list = read_whole_file(dir / "cells.json");
    const std::string first_c = read_whole_file(dir / "out/c.bgd");
    // A time a year ago, as the file system keeps it (in its own steps).
    fs::last_write_time(dir / "cells.json", fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    const auto long_ago = fs::last_write_time(dir / "cells.json");
    for (const char* name : {"out/a.bgd", "out/b.bgd", "out/c.bgd"})
        fs::last_write_time(dir / name, long_ago);

    // Nothing changed: nothing is written.
    ASSERT_EQ(run_program(MAPIMPORT_PATH, args, dir).status, 0);
    for (const char* name : {"cells.json", "out/a.bgd", "out/b.bgd", "out/c.bgd"})
        EXPECT_EQ(fs::last_write_time(dir / name), long_ago) << name;

    // A tile added to the second level: it and the list change, the others
    // keep their bytes and times, and every tile keeps its cell.
    std::ofstream(dir / "b.tmx") << level_of("3,4,200");
    ASSERT_EQ(run_program(MAPIMPORT_PATH, args, dir).status, 0);
    EXPECT_EQ(fs::last_write_time(dir / "out/a.bgd"), long_ago);
    EXPECT_EQ(fs::last_write_time(dir / "out/c.bgd"), long_ago);
    EXPECT_NE(fs::last_write_time(dir / "out/b.bgd"), long_ago);
    EXPECT_EQ(read_whole_file(dir / "out/c.bgd"), first_c);
    EXPECT_EQ(read_whole_file(dir / "cells.json"),
              first_list.substr(0, first_list.size() - 4) + ",\n {\"tileset\":\"t.tsx\",\"tile\":199}\n]}\n");

    // Frozen, another new tile fails the build, naming the level, the
    // position and the tile, and nothing is written.
    std::vector<std::string> frozen = args;
    frozen.insert(frozen.begin(), "--frozen");
    std::ofstream(dir / "c.tmx") << level_of("5,1,7");
    const std::string list = read_whole_file(dir / "cells.json");
    const ProgramRun refused = run_program(MAPIMPORT_PATH, frozen, dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, as_console_text("mapimport: c.tmx: the tile 6 of t.tsx at (2, 0) of layer \"g\" has no "
                                           "cell in the cell list, and --frozen adds none\n"));
    EXPECT_EQ(read_whole_file(dir / "cells.json"), list);
    EXPECT_EQ(read_whole_file(dir / "out/c.bgd"), first_c);
    fs::remove_all(dir);
}

// A 200 x 200 map of the sixteen tiles of t.tsx from `first` on: large
// enough that runs made at once overlap.
std::string sixteen_tiles_from(int first)
{
    constexpr int kSide = 200;
    std::string gids;
    for (int at = 0; at < kSide * kSide; ++at)
        gids += std::to_string(first + 1 + at % 16) + (at + 1 == kSide * kSide   ? ""
                                                       : at % kSide == kSide - 1 ? ",\n"
                                                                                 : ",");
    const std::string side = std::to_string(kSide);
    return "<map orientation=\"orthogonal\" width=\"" + side + "\" height=\"" + side +
           "\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" source=\"t.tsx\"/><layer name=\"g\" width=\"" +
           side + "\" height=\"" + side + "\"><data encoding=\"csv\">" + gids + "</data></layer></map>";
}

// Eight runs at once over one cell list, as a parallel build makes them:
// the list ends with every run's tiles, and each BGD file is what the final
// list gives its map (a frozen run over it makes the same bytes).
TEST(MapimportCellList, RunsAtOnceAddToOneListInTurn)
{
    const fs::path dir = fresh_test_dir("mapimport_list_at_once");
    std::ofstream(dir / "t.tsx") << "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"300\"/>";
    constexpr int kRuns = 8;
    for (int run = 0; run < kRuns; ++run)
        std::ofstream(dir / ("m" + std::to_string(run) + ".tmx")) << sixteen_tiles_from(16 * run);
    std::vector<ProgramRun> runs(kRuns);
    std::vector<std::thread> threads;
    for (int run = 0; run < kRuns; ++run)
        threads.emplace_back([&runs, &dir, run] {
            const std::string map = "m" + std::to_string(run);
            runs[run] =
                run_program(MAPIMPORT_PATH, {"-q", "--cell-list", "cells.json", "-o", map + ".bgd", map + ".tmx"}, dir);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const ProgramRun& run : runs)
        EXPECT_EQ(run.status, 0) << run.err;
    const std::string list = read_whole_file(dir / "cells.json");
    std::size_t cells = 0;
    for (std::size_t at = list.find("\"tile\":"); at != std::string::npos; at = list.find("\"tile\":", at + 1))
        ++cells;
    EXPECT_EQ(cells, 16u * kRuns) << list;
    for (int run = 0; run < kRuns; ++run) {
        const std::string map = "m" + std::to_string(run);
        const ProgramRun again = run_program(
            MAPIMPORT_PATH, {"-q", "--frozen", "--cell-list", "cells.json", "-o", "again.bgd", map + ".tmx"}, dir);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(read_whole_file(dir / "again.bgd"), read_whole_file(dir / (map + ".bgd"))) << map;
    }
    // The lock stays, empty: a run never removes it while another may wait on it.
    EXPECT_EQ(read_whole_file(dir / "cells.json.lock"), "");
    fs::remove_all(dir);
}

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
