// What a Windows user sees of the programs themselves: each carries a
// version resource (Properties > Details) with the project's version and a
// description of its own.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// The result is copied out of the block in info, which the queried pointer points into, so it may
// outlive info. A missing or empty string gives an empty result, which then fails the caller's
// comparison.
std::wstring version_string(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    // Strings are looked up under this one language and code page key; a resource that keeps them
    // under another reads as empty.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return std::wstring();
    // The length counts the closing null, so 6 for "1.2.3" gives 5 characters; the zero check
    // above keeps the subtraction from wrapping.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(WindowsVersionResource, EveryProgramTellsItsVersionAndWhatItIs)
{
    const std::wstring version = std::filesystem::path(TILEWRIGHT_VERSION).wstring();
    for (const char* program : {TILEGEN_PATH, MAPGEN_PATH, TILEDUMP_PATH}) {
        const std::wstring path = std::filesystem::absolute(program).wstring();
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        // Size 0 ends the whole test here, before an empty buffer is queried.
        ASSERT_GT(size, 0u) << program << " has no version resource";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data())) << program;
        EXPECT_EQ(version_string(info, L"FileVersion"), version) << program;
        EXPECT_EQ(version_string(info, L"ProductName"), L"Tilewright") << program;
        // The stem drops any .exe, so the expected name has it exactly once.
        const std::wstring stem = std::filesystem::path(program).stem().wstring();
        EXPECT_EQ(version_string(info, L"OriginalFilename"), stem + L".exe") << program;
        EXPECT_GT(version_string(info, L"FileDescription").size(), 20u) << program;
    }
}
}  // namespace
#endif
