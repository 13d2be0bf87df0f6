// tiledump as its users meet it: its options, names and messages around a
// listing, with their status (the listing itself, field by field, is read
// in memory in tests/unit/listing_test.cpp); and the round trip of every
// golden CEL and BGD output through --source and the command it prints.
#include "e2e/tiledump_files.h"
#include "support/run_program.h"
#include "support/same_bytes.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const std::string kBgd = bytes({0x23, 0, 0, 0, 2, 1, 32, 32, 5, 0, 0xFF, 0xFF});

// The listing's first lines, for the files above and their kin.
std::string cel_head(const std::string& name, unsigned flags, unsigned cells)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s: CEL file, 8-byte header\nID:  0x22\nVersion:  0x03\nflags:  0x%04X (att %u, atl %u)\nNumC:  "
                  "%u\nCellW:  4\nCellH:  3\n",
                  "%s", flags, (flags >> 14) & 1, flags >> 15, cells);
    std::string head = text;
    return head.replace(0, 2, name);
}
std::string bgd_head(unsigned flags, unsigned width, unsigned height)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "f: BGD file, 8-byte header\nID:  0x23\nVersion:  0x00\nflags:  0x%04X (att %u, atl %u)\nMapW:  "
                  "%u\nMapH:  %u\nCellW:  32\nCellH:  32\nmap (%u x %u, .. blank):\n",
                  flags, (flags >> 14) & 1, flags >> 15, width, height, width, height);
    return text;
}
const std::string kCelRecordLine =
    "record 0: u 128 v 64 clx 2 cly 481 abe 1 flag0 1 flag1 0 tpn 5 abr 2 tpf 1 csn 3 bno 1\n";
const std::string kBgdListing = bgd_head(0, 2, 1) + "  05 ..\nfindings:  none\n";
const std::string kBgdJson = "{\"file\": \"f\", \"format\": \"BGD\", \"header\": {\"ID\": 35, \"Version\": 0, "
                             "\"flags\": 0, \"att\": 0, \"atl\": 0, \"MapW\": 2, \"MapH\": 1, \"CellW\": 32, "
                             "\"CellH\": 32}, \"map\": [[5, null]], \"findings\": []}\n";

struct DumpCase {
    const char* name;
    std::string file;  // written as file_name; "none" makes none, "dir" a directory
    std::vector<std::string> args;
    int status;
    std::string out;      // all of standard output
    std::string err_has;  // a part of standard error; empty: nothing there
    StandardInput input = StandardInput::null_device;
    std::string file_name = "f";
};

class Tiledump : public ScratchDirTest<testing::TestWithParam<DumpCase>> {};

TEST_P(Tiledump, SaysWhatTheFileIs)
{
    const DumpCase& row = GetParam();
    const fs::path file = dir_ / path_from_utf8(row.file_name);
    if (row.file == "dir")
        fs::create_directory(file);
    else if (row.file != "none")
        std::ofstream(file, std::ios::binary) << row.file;
    RunOptions options;
    options.input = row.input;
    options.input_file = file;
    const ProgramRun run = run_program(TILEDUMP_PATH, row.args, dir_, options);

    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    EXPECT_TRUE(same_bytes(as_console_text(row.out), run.out)) << "standard output";
    if (row.err_has.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(as_console_text(row.err_has)), std::string::npos) << run.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, Tiledump,
    testing::Values(
        DumpCase{"consistent_bgd_grid", kBgd, {"f"}, 0, kBgdListing, ""},
        DumpCase{"json", kBgd, {"--json", "f"}, 0, kBgdJson, ""},
        DumpCase{"standard_input", kCel, {"-"}, 0, cel_head("-", 0x4000, 1) + kCelRecordLine +
                 "ATTR:  1 entries of 8 bits, 0 not zero\nfindings:  none\n", "", StandardInput::file},
        DumpCase{"double_dash_ends_the_options", kBgd, {"--", "-x"}, 0,
                 "-x" + kBgdListing.substr(1), "", StandardInput::null_device, "-x"},
        DumpCase{"empty_file", std::string(), {"f"}, 2, "", "tiledump: f is empty, not a CEL or BGD file"},
        DumpCase{"wrong_id", bytes({0x24, 0, 0, 0, 1, 1, 1, 1}), {"f"}, 2, "",
                 "tiledump: f has ID 0x24: not a CEL (0x22) or BGD (0x23) file"},
        DumpCase{"directory", "dir", {"f"}, 2, "", "tiledump: cannot open f"},
        DumpCase{"missing_file", "none", {"missing"}, 2, "", "tiledump: cannot open missing"},
        DumpCase{"version", "none", {"--version"}, 0,
                 std::string("tiledump (Tilewright) ") + TILEWRIGHT_VERSION + "\n", ""},
        DumpCase{"unknown_option", "none", {"-x", "f"}, 2, "", "tiledump: unknown option -x\nTry 'tiledump --help'.\n"},
        DumpCase{"no_file", "none", {}, 2, "", "tiledump: no FILE given"},
        DumpCase{"two_files", kBgd, {"f", "f"}, 2, "", "tiledump: one FILE at a time"},
        DumpCase{"output_needs_source", kBgd, {"-o", "s.raw", "f"}, 2, "",
                 "tiledump: -o is where --source writes, and --source was not given\n"},
        DumpCase{"source_and_json", kBgd, {"--source", "--json", "f"}, 2, "",
                 "tiledump: --source and --json do not go together\n"},
        DumpCase{"source_refused", bytes({0x23, 0, 0, 0, 1, 1, 32, 32, 0xFF, 0}), {"--source", "-o", "s.raw", "f"}, 1,
                 "", "tiledump: f cannot be rebuilt: 1 entries from 255 to 0xFFFE"},
        DumpCase{"source_command", kBgd, {"--source", "-o", "s.raw", "f"}, 0,
                 "mapgen -mw 2 -mh 1 -cw 32 -ch 32 -att off -atl 8 -map s.raw -o f\n", ""},
        DumpCase{"source_command_of_a_cel_needs_no_key", kCel, {"--source", "-o", "s.txt", "f"}, 0,
                 std::string("tilegen -nc 1 -cw 4 -ch 3 -att on -atl 8 -cel s.txt -o f ") + kNullInput + "\n", ""},
        // A stream has no name to give the tools: a placeholder, and a word on what it stands for.
        DumpCase{"source_to_standard_output", kBgd, {"--source", "f"}, 0, "\x05\xFF",
                 "mapgen -mw 2 -mh 1 -cw 32 -ch 32 -att off -atl 8 -map source.raw -o f\n"
                 "tiledump: save the source from standard output as source.raw to run it\n"},
        DumpCase{"source_from_standard_input", kCel, {"--source", "-o", "s.txt", "-"}, 0,
                 std::string("tilegen -nc 1 -cw 4 -ch 3 -att on -atl 8 -cel s.txt -o rebuilt.cel ") + kNullInput + "\n",
                 "tiledump: it writes rebuilt.cel, as the file came from standard input\n", StandardInput::file}),
    [](const testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });
// clang-format on

// The help names every option of the table.
TEST(TiledumpHelp, NamesEveryOption)
{
    const fs::path dir = fresh_test_dir("tiledump_help");
    const ProgramRun run = run_program(TILEDUMP_PATH, {"--help"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(as_console_text("Usage: tiledump [--json] [--] FILE\n"), 0), 0u) << run.out;
    for (const char* option : {"--help", "--version", "--json", "--source", "-o, --output OUT"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    fs::remove_all(dir);
}

// A file that cannot be rebuilt gets no source anywhere: not on standard
// output, not over a file written in place (it has a second link), not as a
// new file. The refusal comes after the whole file is read.
TEST(TiledumpSource, RefusedFileLeavesNoSourceAnywhere)
{
    const fs::path dir = fresh_test_dir("tiledump_refused");
    std::string cel = bytes({0x22, 3, 0, 0, 0xFF, 0x0F, 3, 4});
    for (int i = 0; i < 0x0FFE; ++i)
        cel += bytes({1, 2, 3, 4, 1, 0, 0, 0});
    cel += bytes({1, 2, 3, 4, 4, 0, 0, 0});  // a reserved bit in the last record
    std::ofstream(dir / "f", std::ios::binary) << cel;
    std::ofstream(dir / "kept.txt", std::ios::binary) << "kept\n";
    fs::create_hard_link(dir / "kept.txt", dir / "second-link.txt");
    const std::string finding = "cannot be rebuilt: reserved record bits set in 1 records, the first in record 4094";

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--source", "f"}, {"--source", "-o", "kept.txt", "f"}, {"--source", "-o", "new.txt", "f"}}) {
        const ProgramRun run = run_program(TILEDUMP_PATH, args, dir);
        EXPECT_EQ(run.status, 1) << args.back();
        EXPECT_EQ(run.out, "") << args[1];
        EXPECT_NE(run.err.find(finding), std::string::npos) << run.err;
    }
    EXPECT_EQ(read_whole_file(dir / "kept.txt"), "kept\n");
    EXPECT_EQ(directory_entries(dir), (std::set<std::string>{"f", "kept.txt", "second-link.txt"}));
    fs::remove_all(dir);
}

// The output is the input, by any name: refused before anything is made.
struct SameFileCase {
    const char* name;
    std::string output;
    bool symlink = false;    // the output is a symbolic link to f
    bool hard_link = false;  // the output is a hard link to f
};

class TiledumpSourceOverItsInput : public testing::TestWithParam<SameFileCase> {};

TEST_P(TiledumpSourceOverItsInput, IsRefusedAndTheInputStays)
{
    const SameFileCase& row = GetParam();
    if (const char* reason = reason_run_cannot_be_made({}, {}, row.symlink))
        GTEST_SKIP() << reason;
    const fs::path dir = fresh_test_dir("tiledump_same_file");
    std::ofstream(dir / "f", std::ios::binary) << kCel;
    fs::create_directory(dir / "sub");
    if (row.symlink)
        fs::create_symlink("f", dir / row.output);
    if (row.hard_link)
        fs::create_hard_link(dir / "f", dir / row.output);
    const std::set<std::string> before = directory_entries(dir);

    const ProgramRun run = run_program(TILEDUMP_PATH, {"--source", "-o", row.output, "f"}, dir);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, as_console_text("tiledump: " + row.output + " is f itself: the source would replace it\n"));
    EXPECT_EQ(read_whole_file(dir / "f"), kCel);
    EXPECT_EQ(directory_entries(dir), before);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Names, TiledumpSourceOverItsInput,
                         testing::Values(SameFileCase{"same_name", "f"}, SameFileCase{"other_path", "./sub/../f"},
                                         SameFileCase{"symbolic_link", "link.cel", true},
                                         SameFileCase{"hard_link", "hl.cel", false, true}),
                         [](const testing::TestParamInfo<SameFileCase>& info) { return info.param.name; });

// --c-array: the header of each format, byte for byte; a file with a
// finding gets none; the C name from the file's name or --name.
TEST(TiledumpCArray, WritesAHeaderOfEachFormatAndNoneForAnInconsistentFile)
{
    const fs::path dir = fresh_test_dir("tiledump_c_array");
    std::ofstream(dir / "9 lives.bgd", std::ios::binary) << kBgd;
    std::ofstream(dir / "f", std::ios::binary) << kCel;
    std::ofstream(dir / "bad.cel", std::ios::binary) << kCel.substr(0, 12);

    const ProgramRun bgd = run_program(TILEDUMP_PATH, {"--c-array", "-o", "m.h", "9 lives.bgd"}, dir);
    EXPECT_EQ(bgd.status, 0) << bgd.err;
    EXPECT_EQ(read_whole_file(dir / "m.h"),
              "/* 9 lives.bgd as a C array, written by tiledump --c-array. */\n"
              "#ifndef _9_LIVES_H\n#define _9_LIVES_H\n\n#define _9_LIVES_SIZE 12u\n"
              "#define _9_LIVES_WIDTH 2u\n#define _9_LIVES_HEIGHT 1u\n"
              "#define _9_LIVES_CELL_WIDTH 32u\n#define _9_LIVES_CELL_HEIGHT 32u\n\n"
              "static const unsigned char _9_lives[_9_LIVES_SIZE] = {\n"
              "    0x23, 0x00, 0x00, 0x00, 0x02, 0x01, 0x20, 0x20, 0x05, 0x00, 0xFF, 0xFF\n"
              "};\n\n#endif\n");
    const ProgramRun cel = run_program(TILEDUMP_PATH, {"--c-array", "--name", "tiles", "-o", "t.h", "f"}, dir);
    EXPECT_EQ(cel.status, 0) << cel.err;
    EXPECT_NE(read_whole_file(dir / "t.h")
                  .find("#define TILES_CELLS 1u\n#define TILES_CELL_WIDTH 4u\n"
                        "#define TILES_CELL_HEIGHT 3u\n\nstatic const unsigned char tiles["),
              std::string::npos)
        << read_whole_file(dir / "t.h");
    const ProgramRun bad = run_program(TILEDUMP_PATH, {"--c-array", "-o", "b.h", "bad.cel"}, dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, as_console_text("tiledump: bad.cel cannot be embedded: the header calls for 17 bytes, the file "
                                       "has 12\n"));
    EXPECT_FALSE(fs::exists(dir / "b.h"));
    const ProgramRun no_output = run_program(TILEDUMP_PATH, {"--c-array", "f"}, dir);
    EXPECT_EQ(no_output.status, 2);
    EXPECT_EQ(no_output.err, as_console_text("tiledump: --c-array needs -o OUT\nTry 'tiledump --help'.\n"));
    fs::remove_all(dir);
}

// --name is a C and C++ identifier or refused (status 2, nothing made); a
// name made from a file's name is one. Which names are is unit_tests'.
struct CNameCase {
    const char* name;
    std::string file;  // the input's name
    std::vector<std::string> name_option;
    int status;
    std::string c_name_or_err;  // the array's name, or all of standard error
};

class TiledumpCName : public testing::TestWithParam<CNameCase> {};

TEST_P(TiledumpCName, IsAValidIdentifierOrRefused)
{
    const CNameCase& row = GetParam();
    const fs::path dir = fresh_test_dir("tiledump_c_name");
    std::ofstream(dir / fs::u8path(row.file), std::ios::binary) << kBgd;
    std::vector<std::string> args = {"--c-array", "-o", "m.h"};
    args.insert(args.end(), row.name_option.begin(), row.name_option.end());
    args.push_back(row.file);
    const ProgramRun run = run_program(TILEDUMP_PATH, args, dir);
    EXPECT_EQ(run.status, row.status);
    if (row.status == 0) {
        EXPECT_NE(read_whole_file(dir / "m.h").find("static const unsigned char " + row.c_name_or_err + "["),
                  std::string::npos)
            << read_whole_file(dir / "m.h");
    } else {
        EXPECT_EQ(escaped(run.err), escaped(as_console_text(row.c_name_or_err)));
        EXPECT_FALSE(fs::exists(dir / "m.h"));
    }
    fs::remove_all(dir);
}

std::string refused_name(const std::string& shown)
{
    return "tiledump: --name " + shown +
           " is not a name for C and C++: letters, digits and _, not a digit first, "
           "no keyword, no __ and no _ before a capital\nTry 'tiledump --help'.\n";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, TiledumpCName,
    testing::Values(
        CNameCase{"blank_inside", "m.bgd", {"--name", "a b"}, 2, refused_name("\"a b\"")},
        CNameCase{"line_feed", "m.bgd", {"--name", "a\n#define b"}, 2, refused_name("\"a\\n#define b\"")},
        CNameCase{"given", "m.bgd", {"--name", "level_1"}, 0, "level_1"},
        CNameCase{"from_non_ascii", "\xC3\xA9t\xC3\xA9.bgd", {}, 0, "t_"}),
    [](const testing::TestParamInfo<CNameCase>& info) { return std::string(info.param.name); });
// clang-format on

// The words of the printed command, with the tool's own path for its name.
std::vector<std::string> command_words(const std::string& command)
{
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool is_cel_or_bgd(const fs::path& path)
{
    const std::string bytes = read_whole_file(path);
    return bytes.size() >= 8 && (bytes[0] == 0x22 || bytes[0] == 0x23);
}

// Every CEL and BGD file the golden cases expect: --source, then the printed
// command, gives the same bytes again.
TEST(TiledumpRoundTrip, RebuildsEveryGoldenOutputByteForByte)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(GOLDEN_DIR)) {
        const fs::path path = entry.path();
        if (!entry.is_regular_file() || path.parent_path().filename() != "out" || !is_cel_or_bgd(path))
            continue;
        const fs::path dir = fresh_test_dir("tiledump_round_trip");
        fs::copy_file(path, dir / "original");
        const ProgramRun dump = run_program(TILEDUMP_PATH, {"--source", "-o", "source", "original"}, dir);
        if (dump.status == 1) {  // the golden file itself is no file the tools would write alone
            EXPECT_NE(dump.err.find("cannot be rebuilt"), std::string::npos) << path;
            fs::remove_all(dir);
            continue;
        }
        ASSERT_EQ(dump.status, 0) << path << ": " << dump.err;
        std::vector<std::string> words = command_words(dump.out);
        if (!words.empty() && words.back().rfind("<", 0) == 0)
            words.pop_back();  // the shell's redirection of the key input
        ASSERT_GE(words.size(), 2u) << dump.out;
        const std::string tool = words[0] == "tilegen" ? TILEGEN_PATH : MAPGEN_PATH;
        for (std::string& word : words)
            if (word == "original")
                word = "rebuilt";
        words.erase(words.begin());
        const ProgramRun rebuild = run_program(tool, words, dir);
        // mapgen reports a map of no positions with an ATTR block as failed,
        // and writes its header alone: the same bytes all the same.
        const std::string original = read_whole_file(path);
        const bool header_alone = tool == MAPGEN_PATH && original.size() == 8 && (original[3] & 0x40) != 0;
        EXPECT_EQ(rebuild.status, tool == MAPGEN_PATH && !header_alone ? 1 : 0) << path;
        EXPECT_EQ(escaped(read_whole_file(dir / "rebuilt")), escaped(read_whole_file(path))) << path;
        ++files;
        fs::remove_all(dir);
    }
    EXPECT_GT(files, 20) << "the golden outputs were not found";
}

}  // namespace
