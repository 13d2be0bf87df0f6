// mapimport on the devices and FIFOs of POSIX systems: a full device keeps
// the old map, endless inputs are read no further than the largest map, and
// a tileset that is a FIFO is not waited for.
#include "e2e/mapimport_table.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
// A CEL file to check against that is a FIFO nobody writes is not waited
// for either.
TEST(MapimportBounds, CellsThatAreAFifoAreRefusedAtOnce)
{
    const fs::path dir = fresh_test_dir("mapimport_fifo_cells");
    std::ofstream(dir / "m.tmx", std::ios::binary) << kMap;
    ASSERT_EQ(mkfifo((dir / "c.cel").c_str(), 0600), 0);
    RunOptions options;
    options.limit = std::chrono::seconds(20);
    const ProgramRun run = run_program(MAPIMPORT_PATH, {"--cells", "c.cel", "m.tmx"}, dir, options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mapimport: c.cel: is no CEL file that can be read\n");
    EXPECT_FALSE(fs::exists(dir / "m.bgd"));
    fs::remove_all(dir);
}

// Class values and project classes that would flatten into gigabytes (each
// member named by its whole path) are refused within 400 MB of address
// space, and --report json still reports the refusal.
TEST(MapimportMemory, ClassesPastWhatTheyMayHoldAreRefusedWithinAFewHundredMegabytes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs far more address space than any limit here leaves";
#else
    if (std::getenv("TOOL_WRAPPER"))
        GTEST_SKIP() << "a tool run under a wrapper (valgrind) cannot start under an address-space limit";
    const fs::path dir = fresh_test_dir("mapimport_class_memory");
    const std::string map_start =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\"/>"
        "<layer name=\"g\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
    // A class value of a 100 KB name and 10,000 members: 1 GB of paths.
    std::string members;
    for (int i = 0; i < 10000; ++i)
        members += "<property name=\"m" + std::to_string(i) + "\" value=\"0\"/>";
    std::ofstream(dir / "wide.tmx") << map_start << "<objectgroup name=\"o\"><object id=\"1\" x=\"0\" y=\"0\">"
                                    << "<properties><property name=\"" << std::string(100000, 'n')
                                    << "\" type=\"class\" propertytype=\"C\"><properties>" << members
                                    << "</properties></property></properties></object></objectgroup></map>";
    std::ofstream(dir / "one.tmx") << map_start << "<objectgroup name=\"o\"><object id=\"1\" type=\"Boss\" "
                                   << "x=\"0\" y=\"0\"/></objectgroup></map>";
    // A class of 60,000 members held by 200 classes: 12 million members
    // flattened; and one of 60,000 held by a member of a 16 KB name.
    std::string stats = "{\"id\": 1, \"name\": \"Stats\", \"type\": \"class\", \"members\": [";
    for (int i = 0; i < 60000; ++i)
        stats +=
            std::string(i ? "," : "") + "{\"name\": \"m" + std::to_string(i) + "\", \"type\": \"int\", \"value\": 0}";
    stats += "]}";
    const auto holder = [](int id, const std::string& name, const std::string& member) {
        return ",{\"id\": " + std::to_string(id) + ", \"name\": \"" + name +
               "\", \"type\": \"class\", \"members\": [{\"name\": \"" + member +
               "\", \"type\": \"class\", \"propertyType\": \"Stats\"}]}";
    };
    std::string many = "{\"propertyTypes\": [" + stats;
    for (int i = 0; i < 200; ++i)
        many += holder(i + 2, i == 0 ? "Boss" : "C" + std::to_string(i), "stats");
    std::ofstream(dir / "many.tiled-project") << many << "]}";
    // A template's 2 KB property laid into 40,000 objects: 80 MB.
    std::ofstream(dir / "big.tx") << "<template><object name=\"b\"><properties><property name=\"p\" value=\""
                                  << std::string(2000, 'v') << "\"/></properties></object></template>";
    std::string templated;
    for (int i = 1; i <= 40000; ++i)
        templated += "<object id=\"" + std::to_string(i) + "\" template=\"big.tx\" x=\"0\" y=\"0\"/>";
    std::ofstream(dir / "templated.tmx") << map_start << "<objectgroup name=\"o\">" << templated
                                         << "</objectgroup></map>";
    std::ofstream(dir / "long.tiled-project")
        << "{\"propertyTypes\": [" << stats << holder(2, "Boss", std::string(16384, 'n')) << "]}";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string past = " hold more than 67108864 bytes of names and values, each class member named by its "
                             "whole path";
    const Case cases[] = {
        {{"-o", "o.bgd", "wide.tmx"}, 2, "wide.tmx:1: the objects' properties" + past},
        {{"--objects", "o.objects", "--project", "many.tiled-project", "-o", "o.bgd", "one.tmx"},
         2,
         "many.tiled-project: the classes flatten to more than 1048576 members, each nested class's counted in "
         "every class that holds it"},
        {{"--objects", "o.objects", "-o", "o.bgd", "templated.tmx"},
         2,
         "templated.tmx:1: the objects' properties, their templates' laid in," + past},
        {{"--objects", "o.objects", "--project", "long.tiled-project", "-o", "o.bgd", "one.tmx"},
         2,
         "long.tiled-project: the classes' members" + past},
    };
    for (const Case& one : cases) {
        RunOptions options;
        options.address_space_limit = 400L << 20;
        std::vector<std::string> args = {"--report", "json"};
        args.insert(args.end(), one.args.begin(), one.args.end());
        const ProgramRun run = run_program(MAPIMPORT_PATH, args, dir, options);
        EXPECT_EQ(run.status, one.status) << one.message << run.err;
        EXPECT_EQ(run.err, "mapimport: " + one.message + "\n");
        EXPECT_NE(run.out.find("\"message\": \"" + one.message + "\""), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir / "o.bgd"));
        EXPECT_FALSE(fs::exists(dir / "o.objects"));
    }
    fs::remove_all(dir);
#endif
}
}  // namespace
