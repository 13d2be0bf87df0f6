// tiledump --check as a build meets it: each kind of finding of a cell
// description (as tilegen reads the text) and of a map against its cells,
// one a line with where it is, the summary, and the status.
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The part of a description line after its index: twelve values, which with the index make the 13
// numbers a line must hold. All are within their fields, so a line built from it gives no finding
// by itself. The newline belongs to it, so lines can simply be joined with +; cases about line
// ends or cut lines spell theirs out.
const std::string kLine = "=1,2,3,4,1,1,0,5,2,1,3,1\n";
std::string line(int index) { return std::to_string(index) + kLine; }
// A 3 × 1 map of cells 0, 2 and a blank; two cells; and a map of cell 1.
const std::string kMap = bytes({0x23, 0, 0, 0, 3, 1, 8, 8, 0, 0, 2, 0, 0xFF, 0xFF});
// An 8-byte header, then 8 zero bytes for each of the 2 cells, so the file is consistent by
// itself. Against kMap it fails twice: index 2 is past its last cell, 1, and its cells are not 8 x
// 8. The header holds the height before the width, so 3, 4 is reported as 4 x 3.
const std::string kTwoCells = bytes({0x22, 3, 0, 0, 2, 0, 3, 4}) + std::string(16, '\0');
// Differs from two.cel just where kMap disagrees with that file: index 2 is now the last cell, and
// the cell size is 8 x 8.
const std::string kThreeCells = bytes({0x22, 3, 0, 0, 3, 0, 8, 8}) + std::string(24, '\0');

// One run and all that it must print. Status 0 means no finding, 1 means findings, listed on
// standard output, and 2 means that the command or a file could not be used: standard output is
// then empty and the reason is on standard error.
struct CheckCase {
    // Becomes the test's name, so it must be unique in the table and hold nothing but letters,
    // digits and underscores.
    const char* name;
    std::string text;  // f.txt (or f.bgd with --cells)
    std::vector<std::string> args;
    int status;
    // Compared whole, so the order of the findings and the closing summary count too. The values
    // said to be stored are the low bits of what was read: clx 64 in a field of 0 to 63 leaves 0,
    // and u -1 in 0 to 255 leaves 255. In long_line the run of ones wraps in 32 bits to
    // -954437177, whose lowest bit gives bno 1.
    std::string out;
    // Empty unless a case sets it, so the cases with status 0 or 1 also require that nothing
    // reaches standard error.
    std::string err = "";
};

// ScratchDirTest takes the gtest base as its parameter, so one fixture has both dir_ and
// GetParam().
class TiledumpCheck : public ScratchDirTest<testing::TestWithParam<CheckCase>> {};

// All cases find the same four files, used or not; what varies is the text in f.txt and the
// arguments.
TEST_P(TiledumpCheck, TellsEachFindingWhereItIs)
{
    const CheckCase& row = GetParam();
    // The case's text goes to f.txt in every case, and f.bgd is always kMap. Binary mode keeps CR
    // LF, 0x1A and lone newlines as the case wrote them on any system. Each stream is a temporary,
    // so its file is flushed and closed before the program starts.
    std::ofstream(dir_ / "f.txt", std::ios::binary) << row.text;
    std::ofstream(dir_ / "f.bgd", std::ios::binary) << kMap;
    std::ofstream(dir_ / "two.cel", std::ios::binary) << kTwoCells;
    std::ofstream(dir_ / "three.cel", std::ios::binary) << kThreeCells;
    // The arguments name the files without a directory, and the expected messages repeat those
    // names, so the run takes place in dir_.
    const ProgramRun run = run_program(TILEDUMP_PATH, row.args, dir_);
    // EXPECT, not ASSERT, so that a failing case shows its status and both outputs at once.
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, as_console_text(row.out));
    EXPECT_EQ(run.err, as_console_text(row.err));
}

// Without --count the lines of the text give the number of cells. A blank line between others is
// counted, as blank_line_stops_tilegen shows with 3 cells; the empty lines that end
// clean_text_counts_its_lines are not.
const std::vector<std::string> kText = {"--check", "--description", "f.txt"};
// With --count the summary says 4 cells whatever the text holds: two lines fall short of the
// count, and of five lines the fifth is past it.
const std::vector<std::string> kFour = {"--check", "--description", "--count", "4", "f.txt"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TiledumpCheck,
    testing::Values(
        CheckCase{"clean_text_counts_its_lines", line(0) + line(1) + line(2) + "\r\n\n", kText, 0,
                  "f.txt: 3 cells, no finding\n"},
        CheckCase{"crlf_and_end_of_text_at_the_end", "0=1,2,3,4,1,1,0,5,2,1,3,1\r\n1" + kLine + "\x1A", kText, 0,
                  "f.txt: 2 cells, no finding\n"},
        CheckCase{"truncated_last_line", line(0) + line(1) + "2=1,2,3", kText, 1,
                  "f.txt:3: 4 numbers where a line holds 13: tilegen stops here (\"Premature eof.\")\n"
                  "f.txt: 3 cells, 1 finding\n"},
        CheckCase{"fewer_lines_than_the_count", line(0) + line(1), kFour, 1,
                  "f.txt: the text has 2 lines for the 4 cells: tilegen stops at its end (\"Premature eof.\")\n"
                  "f.txt: 4 cells, 1 finding\n"},
        CheckCase{"lines_past_the_count", line(0) + line(1) + line(2) + line(3) + line(4), kFour, 1,
                  "f.txt:5: tilegen never reads this line or any after it: the 4 cells were described (line 4)\n"
                  "f.txt: 4 cells, 1 finding\n"},
        CheckCase{"blank_line_stops_tilegen", line(0) + "\n" + line(1), kText, 1,
                  "f.txt:2: 1 number where a line holds 13: tilegen stops here (\"Premature eof.\")\n"
                  "f.txt:3: tilegen never reads this line or any after it: it stopped at a short line (line 2)\n"
                  "f.txt: 3 cells, 2 findings\n"},
        CheckCase{"separators_only_end_reading", line(0) + "=,", kText, 1,
                  "f.txt:2: no number: tilegen stops here (\"Done.\")\nf.txt: 2 cells, 1 finding\n"},
        CheckCase{"value_past_its_field", "0=1,2,64,4,2,1,0,5,2,1,3,1\n", kText, 1,
                  "f.txt:1: clx 64 is past 0 to 63: tilegen stores 0\n"
                  "f.txt:1: abe 2 is past 0 to 1: tilegen stores 0\nf.txt: 1 cell, 2 findings\n"},
        CheckCase{"negative_value", "0=-1,2,3,4,1,1,0,5,2,1,3,1\n", kText, 1,
                  "f.txt:1: u -1 is past 0 to 255: tilegen stores 255\nf.txt: 1 cell, 1 finding\n"},
        CheckCase{"text_after_the_digits", "0=1,2,3,4,1,1,0,5,2,1,3,1x\n1=1,2,3,4,1,1,0,5,2,1,3,\n", kText, 1,
                  "f.txt:1: number 13, \"1x\\n\", is not a whole number: tilegen reads it as 1\n"
                  "f.txt:2: number 13, \"\\n\", is not a whole number: tilegen reads it as 0\n"
                  "f.txt: 2 cells, 2 findings\n"},
        CheckCase{"more_than_13_numbers", "0=1,2,3,4,1,1,0,5,2,1,3,1,9\n", kText, 1,
                  "f.txt:1: 14 numbers where a line holds 13: tilegen ignores the rest\nf.txt: 1 cell, 1 finding\n"},
        CheckCase{"repeated_index", line(1) + line(0) + line(1), kText, 1,
                  "f.txt:3: the cell index 1 again (first on line 1): tilegen keeps the later values\n"
                  "f.txt: 3 cells, 1 finding\n"},
        CheckCase{"index_past_the_count", line(0) + line(7), kText, 1,
                  "f.txt:2: the cell index 7 is not one of the 2 cells (0 to 1)\nf.txt: 2 cells, 1 finding\n"},
        CheckCase{"long_line", "0=1,2,3,4,1,1,0,5,2,1,3," + std::string(90, '1') + "\n" + line(1), kText, 1,
                  "f.txt:1: bno -954437177 is past 0 to 1: tilegen stores 1\n"
                  "f.txt:1: longer than 98 characters: tilegen reads the rest as lines of their own; the check "
                  "goes no further\nf.txt: 3 cells, 2 findings\n"},
        CheckCase{"text_after_end_of_text", line(0) + "\x1A" + line(1), kText, 1,
                  "f.txt:2: text after the end-of-text byte 0x1A, which tilegen never reads\n"
                  "f.txt: 1 cell, 1 finding\n"},
        CheckCase{"control_byte_shown_escaped", "0=1,2,3,4,1,1,0,5,2,1,3,1\x1B[2J\n", kText, 1,
                  "f.txt:1: number 13, \"1\\x1b[2J\\n\", is not a whole number: tilegen reads it as 1\n"
                  "f.txt: 1 cell, 1 finding\n"},
        CheckCase{"end_of_text_inside_a_line", "0=1,2,3,4,1,1,0,5,2,1,3,1\x1A" + line(1), kText, 1,
                  "f.txt:1: a 0x1A byte inside the line: tilegen reads what follows it as a line of its own\n"
                  "f.txt: 2 cells, 1 finding\n"},
        CheckCase{"empty_text", "", kText, 1,
                  "f.txt: no line describes a cell: tilegen builds nothing from it\nf.txt: 0 cells, 1 finding\n"},
        CheckCase{"map_within_its_cells", "", {"--check", "f.bgd"}, 0, "f.bgd: BGD map, no finding\n"},
        CheckCase{"map_past_its_cells", "", {"--check", "--cells", "two.cel", "f.bgd"}, 1,
                  "f.bgd: (1, 0): the cell index 2 is not one of the 2 cells of two.cel\n"
                  "f.bgd: cells of 8 x 8 pixels, where those of two.cel are 4 x 3\nf.bgd: BGD map, 2 findings\n"},
        CheckCase{"map_within_a_cel_file", "", {"--check", "--cells", "three.cel", "f.bgd"}, 0,
                  "f.bgd: BGD map, no finding\n"},
        CheckCase{"cells_not_a_cel_file", "", {"--check", "--cells", "f.bgd", "f.bgd"}, 2, "",
                  "tiledump: f.bgd is a BGD map, not a CEL file: --cells names the CEL file of the map\n"},
        CheckCase{"cells_missing", "", {"--check", "--cells", "none.cel", "f.bgd"}, 2, "",
                  "tiledump: cannot read none.cel\n"},
        CheckCase{"consistent_cel_file", "", {"--check", "two.cel"}, 0, "two.cel: CEL file, no finding\n"},
        CheckCase{"inconsistent_file", kMap.substr(0, 12), {"--check", "f.txt"}, 1,
                  "f.txt: the header calls for 14 bytes, the file has 12\nf.txt: BGD map, 1 finding\n"},
        CheckCase{"count_not_a_number", "", {"--check", "--description", "--count", "0", "f.txt"}, 2, "",
                  "tiledump: --count takes a number of cells from 1 to 65535, not 0\nTry 'tiledump --help'.\n"},
        CheckCase{"count_without_description", "", {"--check", "--count", "3", "f.bgd"}, 2, "",
                  "tiledump: --count goes with --check --description\nTry 'tiledump --help'.\n"},
        CheckCase{"description_without_check", "", {"--description", "f.txt"}, 2, "",
                  "tiledump: --description and --cells go with --check\nTry 'tiledump --help'.\n"},
        CheckCase{"cells_of_a_description", "", {"--check", "--description", "--cells", "two.cel", "f.txt"}, 2, "",
                  "tiledump: --cells checks a BGD map, not a description\nTry 'tiledump --help'.\n"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });
// clang-format on
}  // namespace
