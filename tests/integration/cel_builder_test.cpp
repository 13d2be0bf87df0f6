/*
 * Runs build_cel_file on real files: once with the highest count that two header bytes can hold,
 * then through a series of failures. The return value is 0 in all of these, so the outcomes are
 * told apart by the console text and by what is left on disk. The fixture gives each test its own
 * directory and a single capture, which gathers the messages of all its calls in order.
 */
#include "celltool/cel_builder.h"

#include "support/console_capture.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

class CelBuilder : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fresh_test_dir(std::string("cel_builder_test_") +
                              testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::string console_text() const { return console_.text(); }
    static void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(name, std::ios::binary) << bytes;
    }

    fs::path dir_;
    ConsoleCapture console_;
};

TEST_F(CelBuilder, LargestFileHasEveryRecordAndWideAttrBlock)
{
    write(path("d.txt"), "65534=255,255,63,511,1,1,1,31,3,3,7,1\n");
    CelHeader header = kDefaultCelHeader;
    header[3] = 0xC0;
    // Count 65535, which makes 65534, the index in the description, the last cell.
    header[kCelCountOffset] = 0xFF;
    header[kCelCountOffset + 1] = 0xFF;

    EXPECT_EQ(build_cel_file(header, path("d.txt"), path("o.cel")), 0);

    const std::string file = read_whole_file(path("o.cel"));
    // 8 + 10 * 65535: an eight-byte record for each cell, then a block of two bytes for each.
    ASSERT_EQ(file.size(), 655358u);
    EXPECT_EQ(file.substr(0, 8), std::string(header.begin(), header.end()));
    const std::size_t last_record = 8 + 8 * 65534;
    // The length is passed because the record holds a zero byte, where the literal would otherwise
    // end.
    EXPECT_EQ(file.substr(last_record, 8), std::string("\xFF\xFF\xFF\xFF\x03\x00\xFF\x2F", 8));
    EXPECT_EQ(file.find_first_not_of('\0', 8), last_record);
    EXPECT_EQ(file.find_first_not_of('\0', last_record + 8), std::string::npos);
    EXPECT_EQ(console_text(), "Premature eof.\n");
}

TEST_F(CelBuilder, EveryOutcomeReturnsZero)
{
    // d.txt does not exist yet, but no reading error is expected: the zero count ends the run
    // first.
    CelHeader none = kDefaultCelHeader;
    none[kCelCountOffset] = 0;
    EXPECT_EQ(build_cel_file(none, path("d.txt"), path("o.cel")), 0);
    EXPECT_EQ(build_cel_file(kDefaultCelHeader, path("missing.txt"), path("o.cel")), 0);
    write(path("d.txt"), "");
    EXPECT_EQ(build_cel_file(kDefaultCelHeader, path("d.txt"), path("no/o.cel")), 0);
    // On Linux this device opens normally and fails on writing, which reaches the write error
    // instead of the creation error.
    EXPECT_EQ(build_cel_file(kDefaultCelHeader, path("d.txt"), "/dev/full"), 0);
    EXPECT_EQ(console_text(), "Can't allocate memory!\n"
                              "Error reading " +
                                  path("missing.txt") +
                                  ".\nAborting!\n"
                                  "Premature eof.\nError creating " +
                                  path("no/o.cel") +
                                  ".\nAborting!\n"
                                  "Premature eof.\nError writing /dev/full.\nAborting!\n");
    EXPECT_FALSE(fs::exists(path("o.cel")));
}
}  // namespace
