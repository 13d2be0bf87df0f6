// tiledump's printed command in the shell of Windows users, cmd.exe.
#include "e2e/tiledump_files.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string system_program(const wchar_t* name)
{
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    return utf8_of(fs::path(std::wstring(directory, length)) / name);
}

// The printed command, pasted into cmd.exe (here from a batch file), rebuilds
// the file: names quoted as cmd.exe reads them, none for a plain one, and the
// key read from NUL.
TEST(TiledumpCommandInCmd, RebuildsTheFileAsPrinted)
{
    const fs::path dir = fresh_test_dir("tiledump_cmd");
    fs::create_directory(dir / "sub dir");
    fs::create_directory(dir / "sub");
    std::ofstream(dir / "o (1).cel", std::ios::binary) << kCel;
    const ProgramRun plain = run_program(TILEDUMP_PATH, {"--source", "-o", "sub\\src.txt", "o (1).cel"}, dir);
    EXPECT_EQ(plain.out, as_console_text("tilegen -nc 1 -cw 4 -ch 3 -att on -atl 8 -cel sub\\src.txt -o \"o (1).cel\" "
                                         "<NUL\n"));
    const ProgramRun dump = run_program(TILEDUMP_PATH, {"--source", "-o", "sub dir\\src.txt", "o (1).cel"}, dir);
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::string command = dump.out.substr(0, dump.out.find('\r'));
    ASSERT_EQ(command.rfind("tilegen ", 0), 0u) << command;
    fs::remove(dir / "o (1).cel");
    std::ofstream(dir / "run.bat", std::ios::binary)
        << "@\"" << utf8_of(fs::absolute(TILEGEN_PATH)) << "\"" << command.substr(7) << "\r\n";

    const ProgramRun run = run_program(system_program(L"cmd.exe"), {"/c", "run.bat"}, dir);
    EXPECT_EQ(read_whole_file(dir / "o (1).cel"), kCel) << run.out;
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
    fs::remove_all(dir);
}
}  // namespace
