// How an output is put in place on POSIX systems: a replaced file keeps its
// permission bits, a symbolic link keeps pointing at the file it names, and
// a build ended by a signal leaves the old output and no temporary file.
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#if defined(_WIN32)
// On Windows the suite still appears under its name, reported as skipped, because the tests below
// need POSIX headers.
TEST(OutputReplacement, KeepsPermissionsLinksAndOldOutputs)
{
    GTEST_SKIP() << "permission bits, symbolic links and FIFOs are POSIX matters";
}
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
namespace fs = std::filesystem;

const std::string kOld = "old contents\n";
const std::string kLine = "0=1,2,3,4,1,1,1,5,2,1,3,1\n";

// Each test starts in a fresh directory of its own, because the tests compare entries() with exact
// sets and a stray file would fail them.
class OutputReplacement : public testing::Test {
protected:
    void SetUp() override { dir_ = fresh_test_dir("output_replacement"); }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Lists one level only: a subdirectory counts as one name, and a symbolic link appears under
    // its own name.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }
    fs::path dir_;
};

// stat follows symbolic links. The mask drops the file type and the set-id and sticky bits; if
// stat fails, the zeroed struct gives 0.
mode_t permission_bits(const fs::path& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

TEST_F(OutputReplacement, ReplacedFileKeepsItsPermissionBitsAndNewFileFollowsTheUmask)
{
    write("d.txt", kLine);
    write("kept.cel", kOld);
    // 0604 cannot arise by chance under the umask set next: a new file gets 0666 & ~027 = 0640,
    // and 0604 & ~027 would be 0600.
    chmod((dir_ / "kept.cel").c_str(), 0604);
    // Child processes inherit the umask, so it is set around both runs and put back before any
    // expectation is checked.
    const mode_t umask_before = umask(027);
    const ProgramRun kept = run_program(TILEGEN_PATH, {"-nc", "1", "-cel", "d.txt", "-o", "kept.cel"}, dir_);
    const ProgramRun fresh = run_program(TILEGEN_PATH, {"-nc", "1", "-cel", "d.txt", "-o", "new.cel"}, dir_);
    umask(umask_before);

    EXPECT_EQ(kept.status, 0);
    // The old contents are 13 bytes long, so 16 shows that the file was really replaced.
    EXPECT_EQ(read_whole_file(dir_ / "kept.cel").size(), 16u);
    EXPECT_EQ(permission_bits(dir_ / "kept.cel"), 0604u);
    EXPECT_EQ(fresh.status, 0);
    EXPECT_EQ(permission_bits(dir_ / "new.cel"), 0640u) << "0666 less the umask 027";
    EXPECT_EQ(entries(), (std::set<std::string>{"d.txt", "kept.cel", "new.cel"}));
}

TEST_F(OutputReplacement, SymbolicLinkStaysAndItsTargetIsReplaced)
{
    write("m.raw", "\x07");
    fs::create_directory(dir_ / "real");
    write("real/target.bgd", kOld);
    // The link's relative target is resolved from the folder holding the link, here dir_.
    fs::create_symlink("real/target.bgd", dir_ / "o.bgd");

    const ProgramRun run = run_program(MAPGEN_PATH, {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "o.bgd"}, dir_);

    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "o.bgd")));
    EXPECT_EQ(fs::read_symlink(dir_ / "o.bgd"), "real/target.bgd");
    // The length is given because the bytes hold zeros, at which a plain literal would end. Width
    // 1, height 1 and 32 by 32 follow the first four bytes; the map byte 7 becomes 07 00.
    EXPECT_EQ(read_whole_file(dir_ / "real/target.bgd"), std::string("\x23\x00\x00\x00\x01\x01\x20\x20\x07\x00", 10));
    EXPECT_EQ(entries(), (std::set<std::string>{"m.raw", "o.bgd", "real"}));
    std::set<std::string> in_real;
    for (const auto& entry : fs::directory_iterator(dir_ / "real"))
        in_real.insert(entry.path().filename().string());
    EXPECT_EQ(in_real, std::set<std::string>{"target.bgd"});
}

// mapgen reads its map from a FIFO that is fed a little, then stops; SIGTERM
// ends the build half-way.
TEST_F(OutputReplacement, SigtermDuringABuildKeepsTheOldOutputAndLeavesNoTemporaryFile)
{
    write("o.bgd", kOld);
    // The FIFO must exist before the fork, as both processes open it by name.
    ASSERT_EQ(mkfifo((dir_ / "m.raw").c_str(), 0600), 0);
    const pid_t child = fork();
    if (child == 0) {
        const int null_device = open("/dev/null", O_RDWR);
        dup2(null_device, 0);
        dup2(null_device, 1);
        if (chdir(dir_.c_str()) != 0)
            _exit(127);
        execl(MAPGEN_PATH, MAPGEN_PATH, "-mw", "255", "-mh", "255", "-map", "m.raw", "-o", "o.bgd", nullptr);
        // Reached only if execl fails; _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    const int feed = open((dir_ / "m.raw").c_str(), O_WRONLY);  // waits for mapgen to open it
    ASSERT_GE(feed, 0);
    // The :: picks the POSIX call over the fixture's write. mapgen wants 255 * 255 = 65025 bytes,
    // so after 100 it waits for more.
    ASSERT_EQ(::write(feed, std::string(100, '\x05').data(), 100), 100);

    // The temporary output shows that the build is under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (entries().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The three are m.raw, o.bgd and the temporary file.
    ASSERT_EQ(entries().size(), 3u) << "no temporary output appeared";
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    // Closed only once mapgen has ended: an earlier close would show it the end of its input
    // instead of leaving it waiting for the signal.
    close(feed);

    // The process must die of the signal itself; a normal exit after cleaning up would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(read_whole_file(dir_ / "o.bgd"), kOld);
    EXPECT_EQ(entries(), (std::set<std::string>{"m.raw", "o.bgd"}));
}
}  // namespace
#endif
