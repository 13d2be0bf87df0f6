// cellimport as its users meet it, where a case needs more than a golden
// folder holds: the help and version, and its description packed by tilegen
// into the cells the tileset's image shows, and the same bytes on standard
// output (a file's, on every platform). Its formats, refusals and
// malformed inputs are golden cases (tests/golden/cellimport).
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
}  // namespace
