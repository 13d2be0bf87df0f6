#include "frame/output_file.h"

#include "support/scratch_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
namespace fs = std::filesystem;

using OutputFileZeros = ScratchDirTest<>;

std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::uint8_t kHead[] = {'a', 'b'};
const std::uint8_t kMiddle[] = {'c', 'd'};

#if defined(__linux__)
// Where the first hole of the file starts: its size when it has none.
off_t first_hole(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    const off_t hole = fd >= 0 ? lseek(fd, 0, SEEK_HOLE) : -1;
    if (fd >= 0)
        ::close(fd);
    return hole;
}

// Whether the file system keeps holes at all: a file made longer by
// ftruncate alone, with no help from the code under test.
bool file_system_keeps_holes(const fs::path& dir)
{
    const fs::path probe = dir / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool made = fd >= 0 && ftruncate(fd, 1 << 20) == 0;
    if (fd >= 0)
        ::close(fd);
    const bool keeps = made && first_hole(probe) == 0;
    fs::remove(probe);
    return keeps;
}
#endif

// Zeros between bytes are written as bytes; those that end a new file make
// it longer without being stored, and read back as zeros all the same.
TEST_F(OutputFileZeros, BetweenBytesAreWrittenAndAtTheEndLengthenTheFile)
{
    const fs::path name = dir_ / "o.bin";
    OutputFile output;
    ASSERT_TRUE(output.create(utf8_of(name)));
    output.write(kHead, sizeof kHead);
    output.write_zeros(70000);
    output.write(kMiddle, sizeof kMiddle);
    output.write_zeros(100000);
    output.write_zeros(30000);
    ASSERT_TRUE(output.commit());

    const std::string expected = "ab" + std::string(70000, '\0') + "cd" + std::string(130000, '\0');
    EXPECT_TRUE(file_bytes(name) == expected) << "the file is not the bytes and zeros written, in order";
    EXPECT_EQ(fs::directory_iterator(dir_)->path(), name) << "only the output is left";
#if defined(__linux__)
    if (file_system_keeps_holes(dir_)) {
        const off_t hole = first_hole(name);
        EXPECT_GE(hole, 70004) << "the zeros between bytes were not stored";
        EXPECT_LT(hole, static_cast<off_t>(expected.size())) << "the zeros at the end were stored";
    }
#endif
}

// In place, as on standard output or a device, every zero is written.
TEST_F(OutputFileZeros, AreAllWrittenToAFileWrittenInPlace)
{
    const fs::path name = dir_ / "linked.bin";
    std::ofstream(name, std::ios::binary) << "old";
    fs::create_hard_link(name, dir_ / "other.bin");  // several links: written in place
    OutputFile output;
    ASSERT_TRUE(output.create(utf8_of(name)));
    output.write(kHead, sizeof kHead);
    output.write_zeros(50000);
    ASSERT_TRUE(output.commit());
    EXPECT_TRUE(file_bytes(dir_ / "other.bin") == "ab" + std::string(50000, '\0'));
#if defined(__linux__)
    EXPECT_EQ(first_hole(name), 50002) << "a file written in place has every zero stored";
#endif
}

#if defined(__linux__)
// Outputs put in place together: one that cannot be written leaves the
// other as it was, and no temporary file of either.
TEST_F(OutputFileZeros, TogetherReplaceNoneWhenOneFails)
{
    const fs::path kept = dir_ / "kept.bgd";
    std::ofstream(kept, std::ios::binary) << "old";
    OutputFile first;
    OutputFile full;
    ASSERT_TRUE(first.create(kept.string()));
    ASSERT_TRUE(full.create("/dev/full"));
    first.write(kHead, sizeof kHead);
    full.write(kMiddle, sizeof kMiddle);
    OutputFile* const outputs[] = {&first, &full};
    EXPECT_EQ(commit_together(outputs, 2), 1u);
    EXPECT_EQ(full.failure_reason(), "No space left on device");
    EXPECT_EQ(file_bytes(kept), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}
#endif
}  // namespace
