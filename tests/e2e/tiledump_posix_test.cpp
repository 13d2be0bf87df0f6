// tiledump under what only POSIX systems set for a process: an address
// space cut short; and the files that tiledump and cellimport read by name
// (a cell list, a CEL file, an image) that are FIFOs or endless devices;
// the C headers of objects files, compiled by the system's compilers.
#include "e2e/blank_png.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The C name a plain ASCII class takes: its letters and digits, '_' else.
std::string c_struct_of(const std::string& class_name)
{
    std::string name;
    for (char c : class_name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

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
// Each class and property name either gives a header that compiles as C99
// and C++17 with every warning an error (no field dropped or replaced by a
// macro) and holds the field, or is refused with its reason.
TEST(TiledumpCArray, EveryNameCompilesOrIsRefused)
{
    struct Case {
        const char* class_name;
        const char* property;
        const char* field;  // the C field the header holds, or null
        std::string err;
    };
    const std::string cannot = "tiledump: level.objects cannot be embedded: ";
    const Case cases[] = {
        {"Door", "LEVEL_H", nullptr,
         cannot + "the property \"LEVEL_H\" of the class \"Door\" would be the C name LEVEL_H, which the header "
                  "defines as a macro\n"},
        {"Door", "LEVEL_SIZE", nullptr,
         cannot + "the property \"LEVEL_SIZE\" of the class \"Door\" would be the C name LEVEL_SIZE, which the "
                  "header defines as a macro\n"},
        {"Door", "LEVEL_DOOR_COUNT", nullptr,
         cannot + "the property \"LEVEL_DOOR_COUNT\" of the class \"Door\" would be the C name LEVEL_DOOR_COUNT, "
                  "which the header defines as a macro\n"},
        {"Door", "TW_OK", nullptr,
         cannot + "the property \"TW_OK\" of the class \"Door\" would be the C name TW_OK, which the reader header "
                  "or the C library may define as a macro\n"},
        {"Door", "NULL", nullptr,
         cannot + "the property \"NULL\" of the class \"Door\" would be the C name NULL, which the reader header or "
                  "the C library may define as a macro\n"},
        {"a-", "p", nullptr, cannot + "the class \"a-\" would be the C name \"level_a_\", which is no usable name\n"},
        {"\xC3\xA9t\xC3\xA9", "p", nullptr,
         cannot + "the class \"\xC3\xA9t\xC3\xA9\" would be the C name \"level__t_\", which is no usable name\n"},
        {"Door", "\xC3\xA9t\xC3\xA9", "_t_", ""},
        {"Door", "a-", "a_", ""},
        {"size", "objects", "objects", ""},
    };
    const fs::path dir = fresh_test_dir("tiledump_c_names");
    for (const Case& one : cases) {
        std::ofstream(dir / "level.tmx")
            << "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
               "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\"/>"
               "<layer name=\"g\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>"
               "<objectgroup name=\"o\"><object id=\"1\" type=\""
            << one.class_name << "\" x=\"0\" y=\"0\"><properties><property name=\"" << one.property
            << "\" type=\"int\" value=\"7\"/></properties></object></objectgroup></map>";
        fs::remove(dir / "level.h");
        ASSERT_EQ(run_program(MAPIMPORT_PATH, {"-q", "--objects", "level.objects", "level.tmx"}, dir).status, 0);
        const ProgramRun run = run_program(TILEDUMP_PATH, {"--c-array", "-o", "level.h", "level.objects"}, dir);
        EXPECT_EQ(run.err, one.err) << one.property;
        if (!one.field) {
            EXPECT_EQ(run.status, 1) << one.property;
            EXPECT_FALSE(fs::exists(dir / "level.h"));
            continue;
        }
        ASSERT_EQ(run.status, 0) << one.property;
        // The game's own includes first, as a level's code has them.
        std::ofstream(dir / "use.c")
            << "#include <stddef.h>\n#include <stdio.h>\n#include \"tilewright/tilewright.h\"\n"
               "#include \"level.h\"\nint main(void) { return (int)level_"
            << c_struct_of(one.class_name) << "_objects[0]." << one.field << " - 7; }\n";
        const std::string include = std::string("-I") + READER_INCLUDE_DIR;
        const std::vector<std::vector<std::string>> compilers = {
            {C_COMPILER_PATH, "-std=c99", "-pedantic", "-x", "c"},
            {CXX_COMPILER_PATH, "-std=c++17", "-pedantic", "-x", "c++"}};
        for (std::vector<std::string> words : compilers) {
            const std::string compiler = words.front();
            words.erase(words.begin());
            for (const char* more : {"-Wall", "-Wextra", "-Werror", "-fsyntax-only", "-I."})
                words.insert(words.end() - 2, more);
            words.insert(words.end() - 2, include);
            words.push_back("use.c");
            RunOptions options;
            options.unwrapped = true;
            const ProgramRun compiled = run_program(compiler, words, dir, options);
            EXPECT_EQ(compiled.status, 0) << one.property << ": " << compiled.err;
        }
    }
    fs::remove_all(dir);
}
}  // namespace
