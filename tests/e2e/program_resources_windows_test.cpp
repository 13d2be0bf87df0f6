// What a Windows user sees of the programs themselves: each carries a
// version resource (Properties > Details) with the project's version and a
// description of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Reads the version block out of built programs and runs one of them against a read-only output,
// asserting on what Windows itself reports. The helper looks up one named string in a block the
// caller has already loaded, and an absent string comes back empty, so the comparison fails
// instead of the lookup. The second test works on real files in a temporary directory and tells a
// replaced output from a refused one by its size.
std::wstring version_string(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    // The value points into info, so it is copied out before returning. For these strings length
    // counts characters including the closing null, hence length - 1; the zero check keeps that
    // subtraction from wrapping.
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return std::wstring();
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(WindowsVersionResource, EveryProgramTellsItsVersionAndWhatItIs)
{
    const std::wstring version = std::filesystem::path(TILEWRIGHT_VERSION).wstring();
    for (const char* program : {TILEGEN_PATH, MAPGEN_PATH, TILEDUMP_PATH}) {
        const std::wstring path = std::filesystem::absolute(program).wstring();
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        // A size of 0 means there is nothing to load, so the test stops here, before the later
        // programs are looked at.
        ASSERT_GT(size, 0u) << program << " has no version resource";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data())) << program;
        EXPECT_EQ(version_string(info, L"FileVersion"), version) << program;
        EXPECT_EQ(version_string(info, L"ProductName"), L"Tilewright") << program;
        // Taking the stem first gives the same expected name whether or not the path already ends
        // in .exe.
        const std::wstring stem = std::filesystem::path(program).stem().wstring();
        EXPECT_EQ(version_string(info, L"OriginalFilename"), stem + L".exe") << program;
        EXPECT_GT(version_string(info, L"FileDescription").size(), 20u) << program;
    }
}

// A read-only output that can be replaced at all (Wine run by root can) is
// still read-only afterwards, as a POSIX file keeps 0444.
TEST(WindowsReplacedOutput, KeepsItsReadOnlyAttribute)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("tw_read_only." + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir);
    const fs::path raw = dir / "m.raw";
    const fs::path bgd = dir / "o.bgd";
    HANDLE made = CreateFileW(raw.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(made, "\x07", 1, &written, nullptr);
    // Opened with share mode 0, the file could not be opened by the child process while this
    // handle lives.
    CloseHandle(made);
    // The output starts at zero bytes, so any later content shows that it was replaced.
    made = CreateFileW(bgd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    ASSERT_TRUE(SetFileAttributesW(bgd.c_str(), FILE_ATTRIBUTE_READONLY));

    const std::wstring command = L"\"" + fs::absolute(MAPGEN_PATH).wstring() + L"\" -mw 1 -mh 1 -map \"" +
                                 raw.wstring() + L"\" -o \"" + bgd.wstring() + L"\"";
    // CreateProcessW may write to its command line, so it gets a mutable, null-terminated copy.
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    const DWORD attributes = GetFileAttributesW(bgd.c_str());
    // Status 1 with content is the replaced case. Every other outcome must leave the file at 0
    // bytes, so content with a different status fails below.
    if (status == 1 && fs::file_size(bgd) > 0)
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY) << "replaced, and no longer read-only";
    else
        EXPECT_EQ(fs::file_size(bgd), 0u) << "refused, yet changed";
    // Windows refuses to delete a read-only file, so the attribute is cleared before the directory
    // goes, and only after it was read above.
    SetFileAttributesW(bgd.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(dir);
}
}  // namespace
