// The key wait when standard input is no terminal or console, as in build
// scripts: it takes one byte, or goes on at once when there is none.
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct InputCase {
    const char* name;
    StandardInput input;
    std::string bytes;  // for a pipe or a file
};

class KeyWaitInput : public ScratchDirTest<testing::TestWithParam<InputCase>> {};

TEST_P(KeyWaitInput, GoesOnAfterOneByteOrAtTheEnd)
{
    std::ofstream(dir_ / "a.cel", std::ios::binary) << std::string("\x22\x03\x00\x00\x02\x00\x03\x04", 8);
    RunOptions options;
    options.input = GetParam().input;
    options.piped_bytes = GetParam().bytes;
    options.input_file = dir_ / "input";
    std::ofstream(options.input_file, std::ios::binary) << GetParam().bytes;
    options.limit = std::chrono::seconds(60);

    const ProgramRun run = run_program(TILEGEN_PATH, {"-view", "a.cel"}, dir_, options);

    EXPECT_FALSE(run.timed_out) << "the wait did not go on";
    EXPECT_EQ(run.status, 0);
    const std::string last_lines = as_console_text("Total:  2\nCellW:  4\nCellH:  3\nPress any key...\n");
    ASSERT_GE(run.out.size(), last_lines.size());
    EXPECT_EQ(escaped(run.out.substr(run.out.size() - last_lines.size())), escaped(last_lines));
    EXPECT_EQ(run.err, "");
}

// The pipe stays open while the tool runs: only one byte may be awaited.
// clang-format off
INSTANTIATE_TEST_SUITE_P(, KeyWaitInput,
                         testing::Values(InputCase{"pipe_with_one_byte", StandardInput::open_pipe, "Q"},
                                         InputCase{"null_device", StandardInput::null_device, ""},
                                         InputCase{"empty_file", StandardInput::file, ""},
                                         InputCase{"file_of_keys", StandardInput::file, "yes\n"},
                                         InputCase{"closed", StandardInput::closed, ""}),
                         [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });
// clang-format on
}  // namespace
