// tilegen and mapgen on Windows, where a case needs what only Windows (or
// Wine) has: a device whose every write fails, names of one file that differ
// in their drive, and a symbolic link made from the Unix side; and the Unix
// programs' outputs that another program holds open.
#include "e2e/blank_png.h"
#include "e2e/mapimport_table.h"
#include "e2e/tool_output.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

bool running_under_wine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A failed write, and the final flush in particular, is reported here too.
TEST(WindowsWriteFailure, IsReportedByBothTools)
{
    if (!running_under_wine())
        GTEST_SKIP() << "real Windows has no device whose every write fails";
    // Wine's drive Z: is the Unix root, where /dev/full is such a device.
    const fs::path dir = fresh_test_dir("windows_write_failure");
    std::ofstream(dir / "d.txt", std::ios::binary) << kLine0 << "\n";
    const ProgramRun cel = run_program(TILEGEN_PATH, {"-nc", "3", "-cel", "d.txt", "-o", "Z:\\dev\\full"}, dir);
    EXPECT_EQ(escaped(message_after_summary(cel.out)),
              escaped(as_console_text("Premature eof.\nError writing Z:\\dev\\full.\nAborting!\n")));
    EXPECT_EQ(cel.status, 0);
    const ProgramRun bgd =
        run_program(MAPGEN_PATH, {"-mw", "2", "-mh", "1", "-map", "d.txt", "-o", "Z:\\dev\\full"}, dir);
    EXPECT_EQ(escaped(message_after_summary(bgd.out)),
              escaped(as_console_text("Error writing Z:\\dev\\full.\nAborting!\n")));
    EXPECT_EQ(bgd.status, 0);
    EXPECT_EQ(regular_files(dir).size(), 1u) << "only the description stays";
    fs::remove_all(dir);
}

// The Unix name Wine gives a Windows path, or empty.
std::string unix_name_under_wine(const fs::path& path)
{
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const FARPROC found = kernel ? GetProcAddress(kernel, "wine_get_unix_file_name") : nullptr;
    const auto to_unix = found ? reinterpret_cast<ToUnix>(reinterpret_cast<void*>(found)) : nullptr;
    char* name = to_unix ? to_unix(path.wstring().c_str()) : nullptr;
    const std::string unix_name = name ? name : "";
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
    return unix_name;
}

// One map array under names that differ in their drive (a \\?\ path, and
// under Wine the Z: drive that is the Unix root): the files' identity tells
// them the same, and the map stays.
TEST(WindowsSameFile, AnotherNameOfTheMapArrayIsRefused)
{
    const fs::path dir = fresh_test_dir("windows_same_file");
    std::ofstream(dir / "m.raw", std::ios::binary) << "\x01\x02";
    fs::create_hard_link(dir / "m.raw", dir / "h.raw");
    const std::string absolute = utf8_of(fs::absolute(dir / "m.raw"));
    std::vector<std::string> names = {"\\\\?\\" + absolute, utf8_of(fs::absolute(dir / "h.raw"))};
    if (running_under_wine()) {
        std::string on_z = "Z:" + unix_name_under_wine(dir / "m.raw");
        std::replace(on_z.begin(), on_z.end(), '/', '\\');
        names.push_back(on_z);
    }
    for (const std::string& name : names) {
        const ProgramRun run = run_program(MAPGEN_PATH, {"-mw", "2", "-mh", "1", "-map", absolute, "-o", name}, dir);
        EXPECT_EQ(escaped(message_after_summary(run.out)),
                  escaped(as_console_text("Error creating " + name + ".\nAborting!\n")));
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(read_whole_file(dir / "m.raw"), "\x01\x02") << name;
    }
    EXPECT_EQ(regular_files(dir).size(), 2u);
    fs::remove_all(dir);
}

// Runs a Unix shell command from under Wine. Wine starts a Unix program
// without waiting for it, so the command ends by making a marker file in
// marker_dir, and this waits (up to a minute) until the marker is there.
bool run_unix_shell_under_wine(const std::string& command, const fs::path& marker_dir)
{
    const fs::path marker = marker_dir / "unix_command_done";
    fs::remove(marker);
    run_program("Z:\\bin\\sh", {"-c", command + "; : >" + unix_name_under_wine(marker)}, marker_dir);
    for (int waited_ms = 0; waited_ms < 60000 && !fs::exists(marker); waited_ms += 20)
        Sleep(20);
    return fs::remove(marker);
}

// A symbolic link as the output: the file it leads to is replaced, and the
// link stays (made here from the Unix side, as Wine shows such links).
TEST(WindowsSymbolicLink, OutputLinkStaysAndItsTargetIsReplaced)
{
    if (!running_under_wine())
        GTEST_SKIP() << "making a symbolic link needs a privilege that a build user does not have";
    const fs::path dir = fresh_test_dir("windows_symlink");
    std::ofstream(dir / "m.raw", std::ios::binary) << "\x07";
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "target.bgd", std::ios::binary) << "old";
    const std::string link_command = "/bin/ln -s real/target.bgd " + unix_name_under_wine(dir) + "/o.bgd";
    ASSERT_TRUE(run_unix_shell_under_wine(link_command, dir)) << "Wine started no Unix program to make the link";
    ASSERT_TRUE(fs::exists(dir / "o.bgd"));
    const ProgramRun run = run_program(MAPGEN_PATH, {"-mw", "1", "-mh", "1", "-map", "m.raw", "-o", "o.bgd"}, dir);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_whole_file(dir / "real" / "target.bgd"),
              std::string("\x23\x00\x00\x00\x01\x01\x20\x20\x07\x00", 10));
    // Wine passes on no status of a Unix program: what it says is read back.
    const std::string unix_dir = unix_name_under_wine(dir);
    run_unix_shell_under_wine("readlink " + unix_dir + "/o.bgd >" + unix_dir + "/link.txt", dir);
    EXPECT_EQ(read_whole_file(dir / "link.txt"), "real/target.bgd\n") << "o.bgd is no longer a link";
    run_unix_shell_under_wine("rm " + unix_dir + "/o.bgd", dir);  // Wine removes no Unix link itself
    fs::remove_all(dir);
}

// An output that another program holds open (without letting it be
// deleted) is kept as it was, and the message says why in those words, not
// "Permission denied"; mapimport and cellimport word it alike.
TEST(WindowsOutputHeldOpen, IsKeptAndToldSo)
{
    const fs::path dir = fresh_test_dir("windows_output_held_open");
    std::ofstream(dir / "m.tmx", std::ios::binary) << mapimport_rows::kMap;
    std::ofstream(dir / "t.tsx", std::ios::binary)
        << "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"1\">"
           "<image source=\"t.png\" width=\"8\" height=\"8\"/></tileset>";
    std::ofstream(dir / "t.png", std::ios::binary) << blank_png(8, 8);
    // Held for reading alone, the file cannot be opened to write (refused at
    // its creation); shared for writing but not deleting, it cannot be
    // replaced (refused when it is put in place).
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* output;
        DWORD shared;
        std::string err;
    };
    const Case cases[] = {
        {MAPIMPORT_PATH,
         {"-q", "-o", "o.bgd", "m.tmx"},
         "o.bgd",
         FILE_SHARE_READ,
         "mapimport: cannot create o.bgd: another program has the file open\n"},
        {CELLIMPORT_PATH,
         {"-q", "-o", "o.txt", "t.tsx"},
         "o.txt",
         FILE_SHARE_READ,
         "cellimport: cannot create o.txt: another program has the file open\n"},
        {MAPIMPORT_PATH,
         {"-q", "-o", "o.bgd", "m.tmx"},
         "o.bgd",
         FILE_SHARE_READ | FILE_SHARE_WRITE,
         "mapimport: cannot write o.bgd: another program has the file open\n"},
        {CELLIMPORT_PATH,
         {"-q", "-o", "o.txt", "t.tsx"},
         "o.txt",
         FILE_SHARE_READ | FILE_SHARE_WRITE,
         "cellimport: cannot write o.txt: another program has the file open\n"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.output, std::ios::binary) << "old";
        const HANDLE held = CreateFileW((dir / c.output).wstring().c_str(), GENERIC_READ, c.shared, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const ProgramRun run = run_program(c.program, c.args, dir);
        CloseHandle(held);
        EXPECT_EQ(run.status, 2) << c.program;
        EXPECT_EQ(run.err, as_console_text(c.err));
        EXPECT_EQ(read_whole_file(dir / c.output), "old");
    }
    // The map, the tileset and its image, and the two outputs.
    EXPECT_EQ(regular_files(dir).size(), 5u) << "a temporary file was left";
    fs::remove_all(dir);
}
}  // namespace
