// tiledump under what only POSIX systems set for a process: an address
// space cut short; and the files that tiledump and cellimport read by name
// (a cell list, a CEL file, an image) that are FIFOs or endless devices.
#include "e2e/blank_png.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// With the address space cut short, tiledump ends with a message and status
// 2, never by a signal, whichever allocation fails first: from the least
// space it starts in, up to where only the source of the largest CEL file
// (over 3 MB of text) no longer fits.
TEST(TiledumpMemory, ExhaustionIsAMessageAndStatus2)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs far more address space than any limit here leaves";
#else
    if (std::getenv("TOOL_WRAPPER"))
        GTEST_SKIP() << "a tool run under a wrapper (valgrind) cannot start under an address-space limit";
    const fs::path dir = fresh_test_dir("tiledump_memory");
    std::string cel = bytes({0x22, 3, 0, 0, 0xFF, 0xFF, 3, 4});
    for (int i = 0; i < 0xFFFF; ++i)
        cel += bytes({0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0xFF, 0x2F});
    std::ofstream(dir / "big.cel", std::ios::binary) << cel;
    auto run_within = [&](long kib, const std::vector<std::string>& args) {
        RunOptions options;
        options.address_space_limit = kib * 1024;
        return run_program(TILEDUMP_PATH, args, dir, options);
    };
    // The least space in which the program starts and runs at all (below it
    // the loader, or the kernel, gives up before main).
    long least = 1024;
    while (least < 65536 && run_within(least, {"--version"}).status != 0)
        least += 64;
    ASSERT_LT(least, 65536) << "tiledump never started";
    for (long kib = least; kib <= least + 2048; kib += 64) {
        const ProgramRun run = run_within(kib, {"--source", "-o", "s.txt", "big.cel"});
        EXPECT_EQ(run.status, 2) << kib << " KiB: " << run.err;
        EXPECT_EQ(run.err, "tiledump: out of memory\n") << kib << " KiB";
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(dir / "s.txt"));
    fs::remove_all(dir);
#endif
}

// A file read by name that is no regular file is refused at once: a FIFO
// nobody writes is not waited for, /dev/zero is not read to the limit.
TEST(ReadByName, AFifoOrADeviceIsRefusedAtOnce)
{
    const fs::path dir = fresh_test_dir("read_by_name_fifo");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "m.bgd", std::ios::binary) << bytes({0x23, 0, 0, 0, 1, 1, 8, 8, 0, 0});
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {TILEDUMP_PATH,
         {"--tiled", "-o", "o.tmx", "--cell-list", "fifo", "m.bgd"},
         "tiledump: fifo: cannot be read: not a regular file\n"},
        {TILEDUMP_PATH,
         {"--png", "-o", "o.png", "--cell-list", "/dev/zero", "m.bgd"},
         "tiledump: /dev/zero: cannot be read: not a regular file\n"},
        {TILEDUMP_PATH,
         {"--png", "-o", "o.png", "--cells", "fifo", "--image", "fifo", "m.bgd"},
         "tiledump: cannot read fifo: not a regular file\n"},
        {CELLIMPORT_PATH, {"--cell-list", "fifo"}, "cellimport: fifo: cannot be read: not a regular file\n"},
        {CELLIMPORT_PATH, {"/dev/zero"}, "cellimport: /dev/zero: cannot be read: not a regular file\n"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.limit = std::chrono::seconds(20);
        const ProgramRun run = run_program(c.program, c.args, dir, options);
        EXPECT_FALSE(run.timed_out) << c.args[0];
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(dir / "o.tmx") || fs::exists(dir / "o.png")) << c.err;
    }
    fs::remove_all(dir);
}

// A product written to a standard output that was closed is lost: the run
// fails, as it would with no stream at all, and says why on standard error.
TEST(ClosedStandardOutput, ARunWhoseOutputGoesThereFails)
{
    const fs::path dir = fresh_test_dir("closed_standard_output");
    std::ofstream(dir / "m.bgd", std::ios::binary) << bytes({0x23, 0, 0, 0, 1, 1, 8, 8, 0, 0});
    std::ofstream(dir / "t.tsx", std::ios::binary)
        << "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"1\">"
           "<image source=\"t.png\" width=\"8\" height=\"8\"/></tileset>";
    std::ofstream(dir / "t.png", std::ios::binary) << blank_png(8, 8);
    std::ofstream(dir / "m.tmx", std::ios::binary)
        << "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" source=\"t.tsx\"/><layer name=\"cells\" width=\"1\" height=\"1\">"
           "<data encoding=\"csv\">1</data></layer></map>";
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {CELLIMPORT_PATH, {"t.tsx"}, "cellimport: cannot write -: Bad file descriptor\n"},
        {MAPIMPORT_PATH, {"-o", "-", "m.tmx"}, "mapimport: cannot write -: Bad file descriptor\n"},
        {TILEDUMP_PATH, {"--source", "m.bgd"}, "tiledump: cannot write -: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.close_standard_output = true;
        const ProgramRun run = run_program(c.program, c.args, dir, options);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    fs::remove_all(dir);
}
}  // namespace
