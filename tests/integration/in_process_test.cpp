// Whole tool runs, several in one process: each returns its status and
// starts again from its defaults.
#include "celltool/cel_driver.h"
#include "frame/key_wait.h"
#include "maptool/bgd_driver.h"
#include "support/console_capture.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Counts the waits for a key; SetUp sets it back to 0, so the numbers expected below add up over
// the runs of one test.
int key_reads = 0;
void count_key_read() { ++key_reads; }

// Puts a counting function in place of the key reader, so that a tool that waits for a key returns
// at once. The reader outlives a single run, so TearDown has to take it out again.
class InProcessRuns : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fresh_test_dir(std::string("in_process_test_") +
                              testing::UnitTest::GetInstance()->current_test_info()->name());
        key_reads = 0;
        set_key_reader(count_key_read);
    }
    void TearDown() override
    {
        set_key_reader(nullptr);
        fs::remove_all(dir_);
    }
    // Runs a tool with its console captured; returns the status.
    int run(int (*tool)(int, const char* const*), std::vector<std::string> words)
    {
        words.insert(words.begin(), "tool");
        std::vector<const char*> argv;
        for (std::string& word : words) {
            // A leading "@" stands for the test's directory: "@o.cel" becomes the path of o.cel in
            // dir_. The word is replaced before its c_str() is taken, and words does not grow
            // afterwards, so the pointers in argv stay valid during the run.
            if (word.rfind("@", 0) == 0)
                word = (dir_ / word.substr(1)).string();
            argv.push_back(word.c_str());
        }
        ConsoleCapture console;
        const int status = tool(static_cast<int>(argv.size()), argv.data());
        // Replaced by each run, so printed() looks only at the latest one.
        output_ = console.text();
        return status;
    }
    bool printed(const std::string& text) const { return output_.find(text) != std::string::npos; }

    fs::path dir_;
    std::string output_;
};

TEST_F(InProcessRuns, TilegenReturnsEachWayOutsStatus)
{
    std::ofstream(dir_ / "d.txt") << "0=1,2,3,4,1,1,1,5,2,1,3,1\n";

    EXPECT_EQ(run(run_tilegen, {}), 255);
    EXPECT_TRUE(printed("Usage : tilesmith [-options]\n\n"));
    EXPECT_EQ(run(run_tilegen, {"-view", "@missing.cel"}), 255);
    // Neither run that ended with 255 waited for a key; the build and the view below each wait
    // once.
    EXPECT_EQ(key_reads, 0);

    EXPECT_EQ(run(run_tilegen, {"-nc", "1", "-cw", "9", "-cel", "@d.txt", "-o", "@o.cel"}), 0);
    EXPECT_TRUE(printed("CellW:  9\n"));
    EXPECT_EQ(key_reads, 1);
    // One cell: 8 bytes of header and one 8-byte record.
    EXPECT_EQ(fs::file_size(dir_ / "o.cel"), 16u);

    EXPECT_EQ(run(run_tilegen, {"-view", "@o.cel"}), 0);
    EXPECT_TRUE(printed("Total:  1\nCellW:  9\n"));
    EXPECT_EQ(key_reads, 2);

    // A later run starts from the defaults again.
    EXPECT_EQ(run(run_tilegen, {"-cel", "@missing.txt"}), 0);
    EXPECT_TRUE(printed("NumC:  12\nCellW:  4\n"));
    EXPECT_TRUE(printed("Aborting!\n"));
}

// A build returns 1 on success and 0 on failure, whereas tilegen returns 0 for both; a view that
// succeeds also returns 0 here.
TEST_F(InProcessRuns, MapgenTellsSuccessFromFailure)
{
    std::ofstream(dir_ / "m.raw", std::ios::binary) << std::string("\x01\xFF", 2);

    EXPECT_EQ(run(run_mapgen, {"-mw", "2", "-mh", "1", "-map", "@m.raw", "-o", "@o.bgd"}), 1);
    EXPECT_TRUE(printed("Blank..."));
    // Names the same output as the run before. The view that follows still finds the 2 by 1 map,
    // so a failed build leaves the earlier file in place.
    EXPECT_EQ(run(run_mapgen, {"-map", "@missing.raw", "-o", "@o.bgd"}), 0);
    EXPECT_TRUE(printed("MapW:  10\n"));
    EXPECT_EQ(run(run_mapgen, {"-view", "@o.bgd"}), 0);
    EXPECT_TRUE(printed("MapW:  2\nMapH:  1\n"));
    EXPECT_EQ(run(run_mapgen, {}), 255);
    EXPECT_EQ(key_reads, 0);
}
}  // namespace
