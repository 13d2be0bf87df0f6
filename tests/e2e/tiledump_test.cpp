// tiledump as its users meet it: what it says of good and bad files, with
// which status; and the round trip of every golden CEL and BGD output
// through --source and the command it prints.
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text.push_back(static_cast<char>(value));
    return text;
}

const std::string kCel = bytes({0x22, 3, 0, 0x40, 1, 0, 3, 4, 0x80, 0x40, 0x42, 0xF8, 1, 0, 0xC5, 0x26, 0});
const std::string kBgd = bytes({0x23, 0, 0, 0, 2, 1, 32, 32, 5, 0, 0xFF, 0xFF});

struct DumpCase {
    const char* name;
    std::string file;  // written as "f"; "none" makes none, "dir" a directory
    std::vector<std::string> args;
    int status;
    std::string out_has;  // a part of standard output
    std::string err_has;  // a part of standard error; empty: nothing there
    StandardInput input = StandardInput::null_device;
};

class Tiledump : public testing::TestWithParam<DumpCase> {
protected:
    void SetUp() override { dir_ = fresh_test_dir("tiledump"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(Tiledump, SaysWhatTheFileIs)
{
    const DumpCase& row = GetParam();
    if (row.file == "dir")
        fs::create_directory(dir_ / "f");
    else if (row.file != "none")
        std::ofstream(dir_ / "f", std::ios::binary) << row.file;
    RunOptions options;
    options.input = row.input;
    options.input_file = dir_ / "f";
    const ProgramRun run = run_program(TILEDUMP_PATH, row.args, dir_, options);

    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    EXPECT_NE(run.out.find(row.out_has), std::string::npos) << run.out;
    if (row.err_has.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(row.err_has), std::string::npos) << run.err;
}

// A table reads best as written, a case to a line or two.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Tiledump,
    testing::Values(
        DumpCase{"consistent_cel", kCel, {"f"}, 0, "record 0: u 128 v 64 clx 2 cly 481 abe 1 flag0 1 flag1 0 tpn 5 abr 2 tpf 1 csn 3 bno 1", ""},
        DumpCase{"consistent_bgd_grid", kBgd, {"f"}, 0, " 05 ..", ""},
        DumpCase{"json", kBgd, {"--json", "f"}, 0, "\"map\": [[5, null]]", ""},
        DumpCase{"standard_input", kCel, {"-"}, 0, "NumC:  1", "", StandardInput::file},
        DumpCase{"empty_file", std::string(), {"f"}, 2, "", "is empty, not a CEL or BGD file"},
        DumpCase{"truncated_header", kCel.substr(0, 5), {"f"}, 1, "a truncated header: 5 of 8 bytes", ""},
        DumpCase{"wrong_id", bytes({0x24, 0, 0, 0, 1, 1, 1, 1}), {"f"}, 2, "", "has ID 0x24"},
        DumpCase{"count_larger_than_the_file", kCel.substr(0, 8) + bytes({1, 2, 3, 4, 5, 6, 7, 8}) + kCel.substr(8, 8), {"f"}, 1, "the header calls for 17 bytes, the file has 24", ""},
        DumpCase{"records_present_still_listed", bytes({0x22, 3, 0, 0, 3, 0, 3, 4, 9, 0, 0, 0, 0, 0, 0, 0}), {"f"}, 1, "record 0: u 9", ""},
        DumpCase{"reserved_record_bits", bytes({0x22, 3, 0, 0, 1, 0, 3, 4, 0, 0, 0, 0, 4, 0, 0, 0}), {"f"}, 1, "reserved record bits set in 1 records, the first in record 0", ""},
        DumpCase{"reserved_flags", bytes({0x23, 0, 1, 0, 0, 0, 32, 32}), {"f"}, 1, "reserved bits 0x0001 of the flags word set", ""},
        DumpCase{"entry_0x00FF", bytes({0x23, 0, 0, 0, 1, 1, 32, 32, 0xFF, 0}), {"f"}, 1, "1 entries from 255 to 0xFFFE, the first at (0, 0)", ""},
        DumpCase{"nonzero_attr", bytes({0x23, 0, 0, 0x40, 1, 1, 32, 32, 1, 0, 7}), {"f"}, 1, "1 ATTR entries not zero, the first is entry 0", ""},
        DumpCase{"directory", "dir", {"f"}, 2, "", "cannot open f"},
        DumpCase{"missing_file", "none", {"missing"}, 2, "", "cannot open missing"},
        DumpCase{"help", "none", {"--help"}, 0, "Usage: tiledump", ""},
        DumpCase{"version", "none", {"--version"}, 0, "tiledump (Tilewright) ", ""},
        DumpCase{"unknown_option", "none", {"-x", "f"}, 2, "", "unknown option -x"},
        DumpCase{"no_file", "none", {}, 2, "", "no FILE given"},
        DumpCase{"source_refused", bytes({0x23, 0, 0, 0, 1, 1, 32, 32, 0xFF, 0}), {"--source", "-o", "s.raw", "f"}, 1, "", "cannot be rebuilt: 1 entries from 255 to 0xFFFE"},
        DumpCase{"source_command", kBgd, {"--source", "-o", "s.raw", "f"}, 0, "mapgen -mw 2 -mh 1 -cw 32 -ch 32 -att off -atl 8 -map s.raw -o f", ""}),
    [](const testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TiledumpSource, RefusedFileLeavesNoSource)
{
    const fs::path dir = fresh_test_dir("tiledump_refused");
    std::ofstream(dir / "f", std::ios::binary) << bytes({0x22, 3, 0, 0, 0, 0, 3, 4});
    const ProgramRun run = run_program(TILEDUMP_PATH, {"--source", "-o", "s.txt", "f"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("NumC 0"), std::string::npos) << run.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only f stays";
    fs::remove_all(dir);
}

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
