// Bad input, wrong names and full disks, for both tools. Each row states the
// message that follows the settings summary, the exit status, and what
// becomes of every file; the test checks all three, and that nothing else
// appears in the working directory and nothing on standard error.
#include "e2e/tool_output.h"
#include "support/run_program.h"
#include "support/same_bytes.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

enum class Fate {
    absent,     // never created
    untouched,  // keeps the bytes it started with
    written,    // created or replaced, holding exactly `bytes`
    link,       // still a symbolic link, to `bytes`
};

struct FileOutcome {
    std::string name;
    Fate fate;
    std::string bytes;  // for written
};

struct Row {
    const char* name;
    const char* tool;                          // "tilegen" or "mapgen"
    std::map<std::string, std::string> files;  // made before the run
    std::vector<std::string> args;
    std::string message;
    int status;
    std::vector<FileOutcome> outcomes;
    // Rarely needed, so last: made before the run, then the process around it.
    std::vector<std::string> dirs = {};
    std::vector<std::pair<std::string, std::string>> symlinks = {};   // target, name
    std::vector<std::pair<std::string, std::string>> hardlinks = {};  // existing, name
    RunOptions run = {};
};

// Failures name the row, not its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::string zeros(std::size_t count) { return std::string(count, '\0'); }

// Headers as each tool writes them with its defaults but for the noted fields.
std::string cel_header(int cells, int flags_high = 0, int height = 3, int width = 4)
{
    return bytes({0x22, 0x03, 0x00, flags_high, cells & 0xFF, cells >> 8, height, width});
}
std::string bgd_header(int map_width, int map_height, int flags_high = 0, int cell_width = 32, int cell_height = 32)
{
    return bytes({0x23, 0x00, 0x00, flags_high, map_width, map_height, cell_width, cell_height});
}

const std::string kLine1 = "1=128,64,2,481,1,1,0,5,2,1,3,1";
const std::string kRecord0 = bytes({0x01, 0x02, 0x03, 0x81, 0x03, 0x00, 0xC5, 0x26});
const std::string kRecord1 = bytes({0x80, 0x40, 0x42, 0xF8, 0x01, 0x00, 0xC5, 0x26});
const std::string kOld = "old contents\n";
const std::string kLongName = [] {
    std::string name;
    for (int i = 0; i < 146; ++i)
        name += "./";
    return name + "long.out";  // 300 characters, naming long.out
}();
const std::string kOddName = "t\xC3\xA9 le\xFF 1.dat";
const std::string kWideName =
    "\xE5\x9C\xB0\xE5\x9B\xB3 \xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0";  // Japanese and Russian for map

std::string program_path(const std::string& tool) { return tool == "tilegen" ? TILEGEN_PATH : MAPGEN_PATH; }

class FaultMatrix : public ScratchDirTest<testing::TestWithParam<Row>> {};

TEST_P(FaultMatrix, MessageStatusAndFiles)
{
    const Row& row = GetParam();
    if (const char* reason = reason_run_cannot_be_made(row.run, row.args, !row.symlinks.empty()))
        GTEST_SKIP() << reason;
    for (const std::string& dir : row.dirs)
        fs::create_directories(dir_ / path_from_utf8(dir));
    for (const auto& [name, contents] : row.files)
        std::ofstream(dir_ / path_from_utf8(name), std::ios::binary) << contents;
    for (const auto& [target, name] : row.symlinks)
        fs::create_symlink(path_from_utf8(target), dir_ / path_from_utf8(name));
    for (const auto& [existing, name] : row.hardlinks)
        fs::create_hard_link(dir_ / path_from_utf8(existing), dir_ / path_from_utf8(name));
    const auto before = regular_files(dir_);

    const ProgramRun run = run_program(program_path(row.tool), row.args, dir_, row.run);

    EXPECT_FALSE(run.timed_out);
    if (row.run.close_standard_output || row.run.output_reader_gone)
        EXPECT_EQ(run.out, "") << "nothing can be read from a closed standard output";
    else
        EXPECT_TRUE(same_bytes(as_console_text(row.message), message_after_summary(run.out)));
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, "");

    auto unaccounted = regular_files(dir_);
    for (const FileOutcome& outcome : row.outcomes) {
        const fs::path path = dir_ / path_from_utf8(outcome.name);
        unaccounted.erase(outcome.name);
        switch (outcome.fate) {
        case Fate::absent: EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << outcome.name; break;
        case Fate::untouched:
            EXPECT_TRUE(same_bytes(before.at(outcome.name), read_whole_file(path))) << outcome.name;
            break;
        case Fate::written:
            ASSERT_TRUE(fs::exists(path)) << outcome.name;
            EXPECT_TRUE(same_bytes(outcome.bytes, read_whole_file(path))) << outcome.name;
            break;
        case Fate::link:
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(path))) << outcome.name << " is no longer a link";
            EXPECT_EQ(fs::read_symlink(path).u8string(), outcome.bytes) << outcome.name;
            break;
        }
    }
    for (const auto& [name, contents] : unaccounted)
        ADD_FAILURE() << "a file the row does not account for: " << name;
}

const char* const kNoCell = "Error reading nothing.txt.\nAborting!\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, FaultMatrix,
    testing::Values(
        // The input is missing or a directory: an existing output survives.
        Row{"cel_input_missing", "tilegen", {{"o.cel", kOld}}, {"-cel", "nothing.txt", "-o", "o.cel"}, kNoCell, 0,
            {{"o.cel", Fate::untouched, {}}}},
        Row{"map_input_missing", "mapgen", {{"o.bgd", kOld}}, {"-map", "nothing.raw", "-o", "o.bgd"},
            "Error reading nothing.raw.\nAborting!\n", 0, {{"o.bgd", Fate::untouched, {}}}},
        Row{"cel_input_directory", "tilegen", {{"o.cel", kOld}}, {"-cel", "in", "-o", "o.cel"},
            "Error reading in.\nAborting!\n", 0, {{"o.cel", Fate::untouched, {}}}, {"in"}},
        Row{"map_input_directory", "mapgen", {{"o.bgd", kOld}}, {"-map", "in", "-o", "o.bgd"},
            "Error reading in.\nAborting!\n", 0, {{"o.bgd", Fate::untouched, {}}}, {"in"}},
        Row{"cel_no_cells_keeps_output", "tilegen", {{"d.txt", kLine0}, {"o.cel", kOld}},
            {"-nc", "0", "-cel", "d.txt", "-o", "o.cel"}, "Can't allocate memory!\n", 0,
            {{"d.txt", Fate::untouched, {}}, {"o.cel", Fate::untouched, {}}}},
        // The output cannot be made.
        Row{"cel_output_dir_missing", "tilegen", {{"d.txt", kLine0 + "\n"}},
            {"-nc", "1", "-cel", "d.txt", "-o", "no/o.cel"}, "Error creating no/o.cel.\nAborting!\n", 0,
            {{"d.txt", Fate::untouched, {}}, {"no", Fate::absent, {}}}},
        Row{"map_output_dir_missing", "mapgen", {{"m.raw", "\x01"}},
            {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "no/o.bgd"}, "Error creating no/o.bgd.\nAborting!\n", 0,
            {{"m.raw", Fate::untouched, {}}, {"no", Fate::absent, {}}}},
        Row{"cel_output_is_directory", "tilegen", {{"d.txt", kLine0 + "\n"}},
            {"-nc", "1", "-cel", "d.txt", "-o", "out"}, "Error creating out.\nAborting!\n", 0,
            {{"d.txt", Fate::untouched, {}}}, {"out"}},
        Row{"map_output_is_directory", "mapgen", {{"m.raw", "\x01"}},
            {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "out"}, "Error creating out.\nAborting!\n", 0,
            {{"m.raw", Fate::untouched, {}}}, {"out"}},
        // A name no file can have is found out before the build, not at the
        // final rename: empty, or a component longer than any system takes.
        Row{"cel_output_name_empty", "tilegen", {{"d.txt", kLine0 + "\n"}}, {"-nc", "1", "-cel", "d.txt", "-o", ""},
            "Error creating .\nAborting!\n", 0, {{"d.txt", Fate::untouched, {}}}},
        Row{"map_output_name_empty", "mapgen", {{"m.raw", "\x01"}}, {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", ""},
            "Error creating .\nAborting!\n", 0, {{"m.raw", Fate::untouched, {}}}},
        Row{"cel_output_component_too_long", "tilegen", {{"d.txt", kLine0 + "\n"}},
            {"-nc", "1", "-cel", "d.txt", "-o", std::string(300, 'a')},
            "Error creating " + std::string(300, 'a') + ".\nAborting!\n", 0, {{"d.txt", Fate::untouched, {}}}},
        Row{"map_output_component_too_long", "mapgen", {{"m.raw", "\x01"}},
            {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", std::string(300, 'a')},
            "Error creating " + std::string(300, 'a') + ".\nAborting!\n", 0, {{"m.raw", Fate::untouched, {}}}},
        Row{"cel_output_full_disk", "tilegen", {{"d.txt", kLine0 + "\n"}},
            {"-nc", "3", "-cel", "d.txt", "-o", "/dev/full"}, "Premature eof.\nError writing /dev/full.\nAborting!\n",
            0, {{"d.txt", Fate::untouched, {}}}},
        Row{"map_output_full_disk", "mapgen", {{"m.raw", "\x01"}},
            {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "/dev/full"}, "Error writing /dev/full.\nAborting!\n", 0,
            {{"m.raw", Fate::untouched, {}}}},
        // The output is the input: tilegen reads it whole first and replaces
        // it as asked; mapgen would empty it before reading and refuses.
        Row{"cel_output_is_input", "tilegen", {{"d.txt", kLine0 + "\n"}}, {"-nc", "1", "-cel", "d.txt", "-o", "d.txt"},
            "", 0, {{"d.txt", Fate::written, cel_header(1) + kRecord0}}},
        Row{"cel_output_symlink_to_input", "tilegen", {{"d.txt", kLine0 + "\n"}},
            {"-nc", "1", "-cel", "d.txt", "-o", "o.cel"}, "", 0,
            {{"d.txt", Fate::written, cel_header(1) + kRecord0}, {"o.cel", Fate::link, "d.txt"}}, {},
            {{"d.txt", "o.cel"}}},
        Row{"cel_output_hard_link_to_input", "tilegen", {{"d.txt", kLine0 + "\n"}},
            {"-nc", "1", "-cel", "d.txt", "-o", "o.cel"}, "", 0,
            {{"d.txt", Fate::written, cel_header(1) + kRecord0}, {"o.cel", Fate::written, cel_header(1) + kRecord0}},
            {}, {}, {{"d.txt", "o.cel"}}},
        Row{"map_output_is_input", "mapgen", {{"m.raw", "\x01\x02"}},
            {"-mw", "2", "-mh", "1", "-map", "m.raw", "-o", "m.raw"}, "Error creating m.raw.\nAborting!\n", 0,
            {{"m.raw", Fate::untouched, {}}}},
        Row{"map_output_symlink_to_input", "mapgen", {{"m.raw", "\x01\x02"}},
            {"-mw", "2", "-mh", "1", "-map", "m.raw", "-o", "o.bgd"}, "Error creating o.bgd.\nAborting!\n", 0,
            {{"m.raw", Fate::untouched, {}}, {"o.bgd", Fate::link, "m.raw"}}, {}, {{"m.raw", "o.bgd"}}},
        Row{"map_output_other_path_to_input", "mapgen", {{"m.raw", "\x01\x02"}},
            {"-mw", "2", "-mh", "1", "-map", "m.raw", "-o", "./sub/../m.raw"},
            "Error creating ./sub/../m.raw.\nAborting!\n", 0, {{"m.raw", Fate::untouched, {}}}, {"sub"}},
        Row{"map_output_hard_link_to_input", "mapgen", {{"m.raw", "\x01\x02"}},
            {"-mw", "2", "-mh", "1", "-map", "m.raw", "-o", "o.bgd"}, "Error creating o.bgd.\nAborting!\n", 0,
            {{"m.raw", Fate::untouched, {}}, {"o.bgd", Fate::untouched, {}}}, {}, {}, {{"m.raw", "o.bgd"}}},
        // Names with blanks and bytes above 127 that are no UTF-8, and names
        // of 300 characters, kept whole.
        Row{"cel_odd_names", "tilegen", {{kOddName, kLine0 + "\n"}},
            {"-nc", "1", "-cel", kOddName, "-o", kOddName + ".cel"}, "", 0,
            {{kOddName, Fate::untouched, {}}, {kOddName + ".cel", Fate::written, cel_header(1) + kRecord0}}},
        Row{"map_odd_names", "mapgen", {{kOddName, "\x07"}},
            {"-mw", "1", "-mh", "1", "-map", kOddName, "-o", kOddName + ".bgd"}, "", 1,
            {{kOddName, Fate::untouched, {}}, {kOddName + ".bgd", Fate::written, bgd_header(1, 1) + bytes({7, 0})}}},
        Row{"cel_long_names", "tilegen", {{"d.txt", kLine0 + "\n"}},
            {"-nc", "1", "-cel", kLongName.substr(0, 284) + "d.txt", "-o", kLongName}, "", 0,
            {{"d.txt", Fate::untouched, {}}, {"long.out", Fate::written, cel_header(1) + kRecord0}}},
        Row{"map_long_names", "mapgen", {{"m.raw", "\x07"}},
            {"-mw", "1", "-mh", "1", "-map", kLongName.substr(0, 284) + "m.raw", "-o", kLongName}, "", 1,
            {{"m.raw", Fate::untouched, {}}, {"long.out", Fate::written, bgd_header(1, 1) + bytes({7, 0})}}},
        Row{"map_existing_output_replaced", "mapgen", {{"m.raw", "\x07"}, {"o.bgd", kOld}},
            {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "o.bgd"}, "", 1,
            {{"m.raw", Fate::untouched, {}}, {"o.bgd", Fate::written, bgd_header(1, 1) + bytes({7, 0})}}},
        // Names beyond any 8-bit code page are opened, compared and printed
        // as typed; a dotless i is no i (no best-fit mapping on Windows).
        Row{"cel_names_beyond_the_code_page", "tilegen", {{kWideName + ".txt", kLine0 + "\n"}},
            {"-nc", "1", "-cel", kWideName + ".txt", "-o", kWideName + ".cel"}, "", 0,
            {{kWideName + ".txt", Fate::untouched, {}}, {kWideName + ".cel", Fate::written, cel_header(1) + kRecord0}}},
        Row{"map_same_name_beyond_the_code_page_refused", "mapgen", {{kWideName + ".raw", "\x01\x02"}},
            {"-mw", "2", "-mh", "1", "-map", kWideName + ".raw", "-o", "./" + kWideName + ".raw"},
            "Error creating ./" + kWideName + ".raw.\nAborting!\n", 0, {{kWideName + ".raw", Fate::untouched, {}}}},
        Row{"dotless_i_is_not_the_view_option", "tilegen", {{"a.cel", "\x22\x03"}}, {"-v\xC4\xB1" "ew", "a.cel"},
            "Error reading CEL.TXT.\nAborting!\n", 0, {{"a.cel", Fate::untouched, {}}}},
        // An output with a second hard link is written in place: both names
        // show the new bytes.
        Row{"map_output_with_second_hard_link", "mapgen", {{"m.raw", "\x07"}, {"o.bgd", kOld}},
            {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "o.bgd"}, "", 1,
            {{"m.raw", Fate::untouched, {}}, {"o.bgd", Fate::written, bgd_header(1, 1) + bytes({7, 0})},
             {"h.bgd", Fate::written, bgd_header(1, 1) + bytes({7, 0})}},
            {}, {}, {{"o.bgd", "h.bgd"}}}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
// clang-format on

const std::string kBlankMap(255 * 255, '\xFF');
const std::string kBlankEntries(2 * 255 * 255, '\xFF');
const std::vector<std::string> kLargestMapArgs = {"-mw", "255", "-mh", "255", "-map", "m.raw", "-o", "o.bgd"};
const std::vector<std::string> kLargestCelArgs = {"-nc", "65535", "-cel", "d.txt", "-o", "o.cel"};

RunOptions closed_input_and_output()
{
    RunOptions options;
    options.input = StandardInput::closed;
    options.close_standard_output = true;
    return options;
}
RunOptions output_reader_gone()
{
    RunOptions options;
    options.output_reader_gone = true;
    return options;
}
RunOptions file_size_limit(long bytes)
{
    RunOptions options;
    options.file_size_limit = bytes;
    return options;
}

// The process around the tool: closed standard streams, a standard output
// nobody reads, a file-size limit, an input that fails when read.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Process, FaultMatrix,
    testing::Values(
        // The console text must not land in the first file opened.
        Row{"map_fds_0_and_1_closed", "mapgen", {{"m.raw", kBlankMap}}, kLargestMapArgs, "", 1,
            {{"m.raw", Fate::untouched, {}}, {"o.bgd", Fate::written, bgd_header(255, 255) + kBlankEntries}}, {}, {},
            {}, closed_input_and_output()},
        Row{"cel_fds_0_and_1_closed", "tilegen", {{"d.txt", kLine1 + "\n"}},
            {"-nc", "2", "-cel", "d.txt", "-o", "o.cel"}, "", 0,
            {{"d.txt", Fate::untouched, {}}, {"o.cel", Fate::written, cel_header(2) + zeros(8) + kRecord1}}, {}, {}, {},
            closed_input_and_output()},
        // A console write that fails changes nothing: the build runs to its end.
        Row{"map_output_reader_gone", "mapgen", {{"m.raw", kBlankMap}, {"o.bgd", kOld}}, kLargestMapArgs, "", 1,
            {{"m.raw", Fate::untouched, {}}, {"o.bgd", Fate::written, bgd_header(255, 255) + kBlankEntries}}, {}, {},
            {}, output_reader_gone()},
        Row{"cel_output_reader_gone", "tilegen", {{"d.txt", kLine1 + "\n"}, {"o.cel", kOld}},
            {"-nc", "2", "-cel", "d.txt", "-o", "o.cel"}, "", 0,
            {{"d.txt", Fate::untouched, {}}, {"o.cel", Fate::written, cel_header(2) + zeros(8) + kRecord1}}, {}, {}, {},
            output_reader_gone()},
        // A size limit is a failed write, and the old output stays whole.
        Row{"cel_file_size_limit_keeps_old_output", "tilegen", {{"d.txt", ""}, {"o.cel", kOld}}, kLargestCelArgs,
            "Premature eof.\nError writing o.cel.\nAborting!\n", 0,
            {{"d.txt", Fate::untouched, {}}, {"o.cel", Fate::untouched, {}}}, {}, {}, {}, file_size_limit(4096)},
        Row{"map_file_size_limit_keeps_old_output", "mapgen", {{"m.raw", ""}, {"o.bgd", kOld}}, kLargestMapArgs,
            "Error writing o.bgd.\nAborting!\n", 0, {{"m.raw", Fate::untouched, {}}, {"o.bgd", Fate::untouched, {}}},
            {}, {}, {}, file_size_limit(4096)}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
// clang-format on

#if defined(__linux__)
// Reading /proc/self/mem from its start fails (EIO): an error, not the end.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ReadErrors, FaultMatrix,
    testing::Values(
        Row{"cel_input_read_error_keeps_output", "tilegen", {{"o.cel", kOld}},
            {"-nc", "2", "-cel", "/proc/self/mem", "-o", "o.cel"}, "Error reading /proc/self/mem.\nAborting!\n", 0,
            {{"o.cel", Fate::untouched, {}}}},
        Row{"map_input_read_error_keeps_output", "mapgen", {{"o.bgd", kOld}},
            {"-mw", "2", "-mh", "2", "-map", "/proc/self/mem", "-o", "o.bgd"},
            "Error reading /proc/self/mem.\nAborting!\n", 0, {{"o.bgd", Fate::untouched, {}}}}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
// clang-format on
#endif

}  // namespace
