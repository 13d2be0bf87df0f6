// tiledump's pictures and maps under the names only Windows has: names
// the system takes as they are, other drive-letter case, any case of a name.
#include "e2e/png_table.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace png_rows;

// A name the system takes as it is (\\?\) still leads to the files it
// names relative to it, and a map's reference to its tileset is made from
// the files' real names, whatever case or drive letter was typed.
TEST_F(TiledumpPng, LongAndOddlySpelledWindowsNamesLeadWhereTheyShould)
{
    const std::string image = png_of(4, 4, [](auto, auto) { return Pixel{1, 2, 3, 255}; });
    fs::create_directories(dir_ / "ts");
    fs::create_directories(dir_ / "img");
    fs::create_directories(dir_ / "out");
    std::ofstream(dir_ / "img/i.png", std::ios::binary) << image;
    std::ofstream(dir_ / "ts/t.tsx", std::ios::binary) << tsx(" <image source=\"../img/i.png\"/>\n");
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << kMap;
    const std::string whole = fs::absolute(dir_).u8string();
    const std::string long_tileset = "\\\\?\\" + whole + "\\ts\\t.tsx";
    std::string lower_tileset = whole + "\\TS\\T.TSX";
    lower_tileset[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower_tileset[0])));

    const ProgramRun drawn =
        run_program(TILEDUMP_PATH, {"--png", "-o", "p.png", "--tileset", long_tileset, "m.bgd"}, dir_);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    for (const std::string& tileset : {long_tileset, lower_tileset}) {
        const ProgramRun tiled = run_program(
            TILEDUMP_PATH, {"--tiled", "-o", "\\\\?\\" + whole + "\\out\\l.tmx", "--tileset", tileset, "m.bgd"}, dir_);
        ASSERT_EQ(tiled.status, 0) << tiled.err;
        const std::string map = read_whole_file(dir_ / "out/l.tmx");
        EXPECT_NE(map.find("source=\"../ts/t.tsx\""), std::string::npos) << tileset << "\n" << map;
        const ProgramRun back =
            run_program(MAPIMPORT_PATH, {"-q", "-o", "back.bgd", "\\\\?\\" + whole + "\\out\\l.tmx"}, dir_);
        EXPECT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(escaped(read_whole_file(dir_ / "back.bgd")), escaped(kMap));
    }
}
}  // namespace
