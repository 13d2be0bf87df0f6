// mapimport on the devices and FIFOs of POSIX systems: a full device keeps
// the old map, endless inputs are read no further than the largest map, and
// a tileset that is a FIFO is not waited for.
#include "e2e/mapimport_table.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace mapimport_rows;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Devices, Mapimport,
    testing::Values(ImportCase{"raw_to_a_full_device_keeps_the_map",
                               {{"m.tmx", kMap}, {"m.bgd", kOld}},
                               {"--raw", "/dev/full", "m.tmx"},
                               2,
                               "",
                               "mapimport: cannot write /dev/full: No space left on device\n"},
                    ImportCase{"endless_map",
                               {},
                               {"-o", "o.bgd", "/dev/zero"},
                               2,
                               "",
                               "mapimport: /dev/zero: is larger than 33554432 bytes, more than any map that is read\n"},
                    ImportCase{"endless_tileset",
                               {{"m.tmx", tmx(" <tileset firstgid=\"1\" source=\"/dev/zero\"/>\n" +
                                              csv_layer("cells", "1,2,0,\n5,0,255"))}},
                               {"m.tmx"},
                               2,
                               "",
                               "mapimport: m.tmx:3: the tileset \"/dev/zero\" cannot be read: not a regular file\n"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });
// clang-format on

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
    EXPECT_EQ(run.err, "mapimport: m.tmx:3: the tileset \"sub/t.tsx\" cannot be read: not a regular file\n");
    EXPECT_FALSE(fs::exists(dir / "m.bgd"));
    fs::remove_all(dir);
}

// A tileset's file name that is no UTF-8 (a POSIX name may be any bytes)
// cannot stand in a cell list: refused with the list and the cell.
TEST(MapimportCellList, ATilesetNameThatIsNoUtf8IsRefusedNamingTheList)
{
    const fs::path dir = fresh_test_dir("mapimport_list_not_utf8");
    std::ofstream(dir / "m.tmx", std::ios::binary)
        << tmx(" <tileset firstgid=\"1\" source=\"t\xFF.tsx\"/>\n" + csv_layer("cells", "1,2,0,\n5,0,255"));
    std::ofstream(dir / "t\xFF.tsx", std::ios::binary)
        << "<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"300\" columns=\"0\"/>";
    const ProgramRun run = run_program(MAPIMPORT_PATH, {"--cell-list", "list.json", "m.tmx"}, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mapimport: list.json: cell 0: the tileset \"t\xFF.tsx\" is no UTF-8 text, which a cell list "
                       "cannot hold\n");
    EXPECT_FALSE(fs::exists(dir / "m.bgd"));
    EXPECT_FALSE(fs::exists(dir / "list.json"));
    fs::remove_all(dir);
}
}  // namespace
