// cellimport as its users meet it, where a case needs more than a golden
// folder holds: the help and version, and its description packed by tilegen
// into the cells the tileset's image shows, and the same bytes on standard
// output (a file's, on every platform). Its formats, refusals and
// malformed inputs are golden cases (tests/golden/cellimport). And a round
// trip over tilesets a seeded generator makes: cellimport, tilegen, then
// tiledump --source gives back the lines cellimport wrote, each the place
// and properties the test put in the tileset.
#include "e2e/blank_png.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

class Cellimport : public ScratchDirTest<> {};

TEST_F(Cellimport, HelpNamesEveryOptionAndTheVersion)
{
    const ProgramRun help = run_program(CELLIMPORT_PATH, {"--help"}, dir_);
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--help", "--version", "-o, --output FILE", "--cell-list LIST", "-q, --quiet"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const ProgramRun version = run_program(CELLIMPORT_PATH, {"--version"}, dir_);
    EXPECT_EQ(version.out, as_console_text(std::string("cellimport (Tilewright) ") + TILEWRIGHT_VERSION + "\n"));
}

// The description tilegen packs into a CEL file whose records hold each
// tile's place and properties, and which tiledump --check finds clean.
TEST_F(Cellimport, ItsDescriptionIsWhatTilegenPacks)
{
    std::ofstream(dir_ / "t.tsx") << "<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                                     "columns=\"2\">\n <image source=\"t.png\" width=\"32\" height=\"32\"/>\n"
                                     " <tile id=\"3\"><properties><property name=\"tpn\" type=\"int\" value=\"5\"/>"
                                     "</properties></tile>\n</tileset>\n";
    std::ofstream(dir_ / "t.png", std::ios::binary) << blank_png(32, 32);
    const ProgramRun made = run_program(CELLIMPORT_PATH, {"-q", "-o", "cells.txt", "t.tsx"}, dir_);
    ASSERT_EQ(made.status, 0) << made.err;
    // On standard output, the same bytes: a file's, line feeds alone.
    const ProgramRun shown = run_program(CELLIMPORT_PATH, {"t.tsx"}, dir_);
    EXPECT_EQ(escaped(shown.out), escaped(read_whole_file(dir_ / "cells.txt")));
    const ProgramRun checked = run_program(TILEDUMP_PATH, {"--check", "-q", "--description", "cells.txt"}, dir_);
    EXPECT_EQ(checked.status, 0) << checked.out;
    const ProgramRun packed =
        run_program(TILEGEN_PATH, {"-nc", "4", "-cw", "16", "-ch", "16", "-cel", "cells.txt", "-o", "t.cel"}, dir_);
    ASSERT_EQ(read_whole_file(dir_ / "t.cel").size(), 8u + 4 * 8) << packed.out;
    // Record 3: u 16, v 16, tpn 5 in the page word.
    EXPECT_EQ(escaped(read_whole_file(dir_ / "t.cel").substr(8 + 3 * 8)), escaped(bytes({16, 16, 0, 0, 0, 0, 5, 0})));
}
// The ten fields after u and v, as cel(5) names them, and the most each holds.
struct Field {
    const char* name;
    unsigned most;
};
constexpr Field kFields[] = {{"clx", 63}, {"cly", 511}, {"abe", 1}, {"flag0", 1}, {"flag1", 1},
                             {"tpn", 31}, {"abr", 3},   {"tpf", 3}, {"csn", 7},   {"bno", 1}};

// A property of `value`, typed as any of the types cellimport takes.
std::string property(const std::string& name, unsigned value, std::mt19937& random)
{
    const unsigned type = random() % 3;
    if (value <= 1 && type == 0)
        return "<property name=\"" + name + "\" type=\"bool\" value=\"" + (value ? "true" : "false") + "\"/>";
    return "<property name=\"" + name + "\" type=\"" + (type == 1 ? "float" : "int") + "\" value=\"" +
           std::to_string(value) + "\"/>";
}

TEST_F(Cellimport, SeededTilesetsComeBackThroughTilegenAndTiledumpAsTheLinesItWrote)
{
    std::mt19937 random(28);
    for (int round = 0; round < 30; ++round) {
        const unsigned width = 1 + random() % 24;
        const unsigned height = 1 + random() % 24;
        const unsigned spacing = random() % 4;
        // Tiled counts one margin where it counts the columns and rows: a
        // margin of a tile or more would make another column.
        const unsigned margin = random() % std::min(4u, std::min(width, height) + spacing);
        const unsigned columns = 1 + random() % std::min(6u, (255 - margin) / (width + spacing) + 1);
        const unsigned rows = 1 + random() % std::min(4u, (255 - margin) / (height + spacing) + 1);
        const unsigned count = columns * rows;
        const unsigned image_width = 2 * margin + columns * (width + spacing) - spacing;
        const unsigned image_height = 2 * margin + rows * (height + spacing) - spacing;
        std::ofstream(dir_ / "t.png", std::ios::binary) << blank_png(image_width, image_height);
        std::ostringstream tsx;
        tsx << "<tileset name=\"t\" tilewidth=\"" << width << "\" tileheight=\"" << height << "\" margin=\"" << margin
            << "\" spacing=\"" << spacing << "\" tilecount=\"" << count << "\" columns=\"" << columns
            << "\">\n <image source=\"t.png\" width=\"" << image_width << "\" height=\"" << image_height << "\"/>\n";
        std::string expected;
        for (unsigned tile = 0; tile < count; ++tile) {
            unsigned values[12] = {margin + tile % columns * (width + spacing),
                                   margin + tile / columns * (height + spacing)};
            std::string properties;
            if (random() % 4 == 0) {  // its own place
                values[0] = random() % 256;
                values[1] = random() % 256;
                properties += property("u", values[0], random) + property("v", values[1], random);
            }
            for (unsigned field = 0; field < 10; ++field)
                if (random() % 3 == 0) {
                    values[2 + field] = random() % (kFields[field].most + 1);
                    properties += property(kFields[field].name, values[2 + field], random);
                }
            if (!properties.empty())
                tsx << " <tile id=\"" << tile << "\"><properties>" << properties << "</properties></tile>\n";
            expected += std::to_string(tile) + "=";
            for (unsigned value = 0; value < 12; ++value)
                expected += std::to_string(values[value]) + (value == 11 ? "\n" : ",");
        }
        tsx << "</tileset>\n";
        std::ofstream(dir_ / "t.tsx") << tsx.str();
        const std::string what = "round " + std::to_string(round) + ":\n" + tsx.str();

        const ProgramRun made = run_program(CELLIMPORT_PATH, {"-q", "-o", "cells.txt", "t.tsx"}, dir_);
        ASSERT_EQ(made.status, 0) << what << made.err;
        EXPECT_EQ(read_whole_file(dir_ / "cells.txt"), expected) << what;
        fs::remove(dir_ / "t.cel");
        run_program(TILEGEN_PATH,
                    {"-nc", std::to_string(count), "-cw", std::to_string(width), "-ch", std::to_string(height), "-cel",
                     "cells.txt", "-o", "t.cel"},
                    dir_);
        const ProgramRun source = run_program(TILEDUMP_PATH, {"--source", "-o", "back.txt", "t.cel"}, dir_);
        ASSERT_EQ(source.status, 0) << what << source.err;
        EXPECT_EQ(read_whole_file(dir_ / "back.txt"), expected) << what;
    }
}
}  // namespace
