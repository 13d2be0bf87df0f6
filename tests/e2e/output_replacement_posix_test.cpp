// How an output is put in place on POSIX systems: a replaced file keeps its
// permission bits, a symbolic link keeps pointing at the file it names, a
// name of an open descriptor writes that open file, a directory without a
// free inode or a sticky one does not cost the old output, and a build ended
// by a signal leaves the old output and no temporary file.
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
namespace fs = std::filesystem;

const std::string kOld = "old contents\n";
const std::string kLine = "0=1,2,3,4,1,1,1,5,2,1,3,1\n";

class OutputReplacement : public ScratchDirTest<> {
protected:
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::set<std::string> entries() const { return directory_entries(dir_); }
};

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
    chmod((dir_ / "kept.cel").c_str(), 0604);
    const mode_t umask_before = umask(027);
    const ProgramRun kept = run_program(TILEGEN_PATH, {"-nc", "1", "-cel", "d.txt", "-o", "kept.cel"}, dir_);
    const ProgramRun fresh = run_program(TILEGEN_PATH, {"-nc", "1", "-cel", "d.txt", "-o", "new.cel"}, dir_);
    umask(umask_before);

    EXPECT_EQ(kept.status, 0);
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
    fs::create_symlink("real/target.bgd", dir_ / "o.bgd");

    const ProgramRun run = run_program(MAPGEN_PATH, {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "o.bgd"}, dir_);

    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "o.bgd")));
    EXPECT_EQ(fs::read_symlink(dir_ / "o.bgd"), "real/target.bgd");
    EXPECT_EQ(read_whole_file(dir_ / "real/target.bgd"), std::string("\x23\x00\x00\x00\x01\x01\x20\x20\x07\x00", 10));
    EXPECT_EQ(entries(), (std::set<std::string>{"m.raw", "o.bgd", "real"}));
    EXPECT_EQ(directory_entries(dir_ / "real"), std::set<std::string>{"target.bgd"});
}

std::string bgd_of(const std::string& map_bytes, int width, int height)
{
    std::string bgd = {'\x23', 0, 0, 0, static_cast<char>(width), static_cast<char>(height), 32, 32};
    for (char byte : map_bytes)
        bgd += byte == '\xFF' ? std::string("\xFF\xFF") : std::string{byte, 0};
    return bgd;
}

std::string shell_quoted(const std::string& word) { return "'" + word + "'"; }

// What a shell that holds descriptors open makes of a name of one of them.
TEST_F(OutputReplacement, NameOfAnOpenDescriptorWritesItsOpenFileInPlace)
{
    write("m.raw", std::string("\x01\x02\x03\x04", 4));
    write("archive.bin", "ARCHIVE");
    write("gone.bin", "");
    fs::create_symlink("/dev/stdout", dir_ / "out-link");
    // mapgen's status after a build is 1.
    const std::string mapgen = shell_quoted(MAPGEN_PATH) + " -mw 2 -mh 2 -map m.raw -o ";
    const std::string built = "; [ $? -eq 1 ] || exit 9; ";
    const std::string script = "exec 3>>archive.bin; " + mapgen + "/dev/fd/3 >/dev/null" + built + "exec 3>&-; " +
                               "exec 4>gone.bin; rm gone.bin; " + mapgen + "/proc/self/fd/4 >/dev/null" + built +
                               mapgen + "/dev/stdout >log" + built + mapgen + "out-link >link-log";
    const ProgramRun run = run_program("/bin/sh", {"-c", script}, dir_);
    const std::string bgd = bgd_of("\x01\x02\x03\x04", 2, 2);

    EXPECT_EQ(run.status, 1) << run.err;  // the last mapgen's status: built
    EXPECT_EQ(read_whole_file(dir_ / "archive.bin"), "ARCHIVE" + bgd) << "appended, as the descriptor was opened";
    for (const char* log : {"log", "link-log"}) {
        const std::string text = read_whole_file(dir_ / log);
        const std::size_t at = text.find(bgd);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_NE(text.rfind("Outfile:  ", at), std::string::npos) << log << ": the summary before the file";
        EXPECT_EQ(text.find("Map converter"), text.rfind("Map converter")) << log;
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"m.raw", "archive.bin", "log", "link-log", "out-link"}))
        << "no file named after the deleted one";
}

// A tmpfs of eight inodes, all taken: no temporary file can be made beside
// the old output, which must then stay whole rather than be written over.
TEST_F(OutputReplacement, NoFreeInodeKeepsTheOldOutputAndBuildsNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path small = dir_ / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0)
        GTEST_SKIP() << "this machine lets no tmpfs be mounted here";
    write("m.raw", std::string(255 * 255, '\x05'));
    write("small/o.bgd", kOld);
    for (int i = 0; i < 16; ++i) {
        const int fd = open((small / ("filler" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd >= 0)
            close(fd);
    }
    const ProgramRun run =
        run_program(MAPGEN_PATH, {"-mw", "255", "-mh", "255", "-map", "m.raw", "-o", "small/o.bgd"}, dir_);
    const std::string old = read_whole_file(small / "o.bgd");
    const std::set<std::string> in_small = directory_entries(small);
    umount(small.c_str());

    EXPECT_EQ(run.status, 0);
    const std::string message = "Error creating small/o.bgd.\nAborting!\n";
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), message.size())), message) << run.out;
    EXPECT_EQ(old, kOld);
    EXPECT_EQ(in_small.count("o.bgd"), 1u);
    for (const std::string& name : in_small) {
        EXPECT_TRUE(name == "o.bgd" || name.rfind("filler", 0) == 0) << name;
    }
}

// Another user's writable file in a sticky directory cannot be renamed over
// by us: it is written in place, and keeps its owner.
TEST_F(OutputReplacement, AnotherUsersFileInAStickyDirectoryIsWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making files of two other users needs root";
    constexpr uid_t kOwner = 65533;
    constexpr uid_t kRunner = 65534;
    fs::create_directory(dir_ / "sticky");
    chmod(dir_.c_str(), 0755);
    chmod((dir_ / "sticky").c_str(), 01777);
    write("m.raw", "\x07");
    write("sticky/o.bgd", kOld);
    chown((dir_ / "sticky/o.bgd").c_str(), kOwner, kOwner);
    chmod((dir_ / "sticky/o.bgd").c_str(), 0666);

    // The runner gets its own copy of mapgen beside the files: the build
    // tree may lie in a folder that only root can enter.
    fs::copy_file(MAPGEN_PATH, dir_ / "mapgen");
    chmod((dir_ / "mapgen").c_str(), 0755);
    constexpr int kUnreachable = 126;

    const pid_t child = fork();
    if (child == 0) {
        const int null_device = open("/dev/null", O_RDWR);
        dup2(null_device, 0);
        dup2(null_device, 1);
        if (setgid(kRunner) != 0 || setuid(kRunner) != 0)
            _exit(127);
        if (chdir(dir_.c_str()) != 0)
            _exit(kUnreachable);
        execl("./mapgen", "./mapgen", "-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "sticky/o.bgd", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUnreachable)
        GTEST_SKIP() << "another user cannot reach " << dir_ << ": the temporary folder lies in a private one";
    struct stat after {};
    stat((dir_ / "sticky/o.bgd").c_str(), &after);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(read_whole_file(dir_ / "sticky/o.bgd"), bgd_of("\x07", 1, 1));
    EXPECT_EQ(after.st_uid, kOwner);
    EXPECT_EQ(directory_entries(dir_ / "sticky"), std::set<std::string>{"o.bgd"});
}

// mapgen reads its map from a FIFO that is fed a little, then stops; the
// signal ends the build half-way. By then the banner and summary are out,
// and the temporary file is its owner's alone.
class SignalDuringBuild : public OutputReplacement, public testing::WithParamInterface<int> {};

TEST_P(SignalDuringBuild, KeepsTheOldOutputAndLeavesNoTemporaryFile)
{
    const int signal_number = GetParam();
    write("o.bgd", kOld);
    chmod((dir_ / "o.bgd").c_str(), 0644);
    ASSERT_EQ(mkfifo((dir_ / "m.raw").c_str(), 0600), 0);
    const fs::path console = dir_.string() + ".console";
    const pid_t child = fork();
    if (child == 0) {
        const int null_device = open("/dev/null", O_RDWR);
        const int console_file = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null_device, 0);
        dup2(console_file, 1);
        if (chdir(dir_.c_str()) != 0)
            _exit(127);
        execl(MAPGEN_PATH, MAPGEN_PATH, "-mw", "255", "-mh", "255", "-map", "m.raw", "-o", "o.bgd", nullptr);
        _exit(127);
    }
    const int feed = open((dir_ / "m.raw").c_str(), O_WRONLY);  // waits for mapgen to open it
    ASSERT_GE(feed, 0);
    ASSERT_EQ(::write(feed, std::string(100, '\x05').data(), 100), 100);

    // The temporary output shows that the build is under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (entries().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(entries().size(), 3u) << "no temporary output appeared";
    for (const std::string& name : entries()) {
        if (name != "o.bgd" && name != "m.raw") {
            EXPECT_EQ(permission_bits(dir_ / name), 0600u) << name;
        }
    }
    kill(child, signal_number);
    int status = 0;
    waitpid(child, &status, 0);
    close(feed);
    const std::string shown = read_whole_file(console);
    fs::remove(console);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(read_whole_file(dir_ / "o.bgd"), kOld);
    EXPECT_EQ(entries(), (std::set<std::string>{"m.raw", "o.bgd"}));
    EXPECT_NE(shown.find("Mapwright"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Outfile:  o.bgd\n"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(CleanupSignals, SignalDuringBuild, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });
}  // namespace
