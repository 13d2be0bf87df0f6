#include "support/console_capture.h"

#include "frame/console.h"

#include <cstdlib>
#include <stdexcept>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <random>
#include <windows.h>

namespace {
// The C runtime's tmpfile picks a free name, lets it go and opens it without
// exclusion, so two tests run side by side can end up sharing one file. This
// one is created exclusively and goes away when it is closed.
std::FILE* open_private_temporary_stream()
{
    wchar_t directory[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, directory) == 0)
        return nullptr;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = std::wstring(directory) + L"capture." + std::to_wstring(GetCurrentProcessId()) +
                                  L"." + std::to_wstring(random()) + L".tmp";
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return nullptr;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (fd == -1) {
            CloseHandle(handle);
            return nullptr;
        }
        std::FILE* stream = _fdopen(fd, "w+b");
        if (!stream)
            _close(fd);
        return stream;
    }
    return nullptr;
}
}  // namespace
#endif

// In memory where the C library can (fuzzers make a capture for every
// input), in a temporary file elsewhere.
ConsoleCapture::ConsoleCapture()
#if defined(__GLIBC__)
    : stream_(open_memstream(&memory_, &memory_size_))
#elif defined(_WIN32)
    : stream_(open_private_temporary_stream())
#else
    : stream_(std::tmpfile())
#endif
{
    if (!stream_)
        throw std::runtime_error("no stream to capture the console in");
    set_console_stream(stream_);
}

ConsoleCapture::~ConsoleCapture()
{
    set_console_stream(nullptr);
    std::fclose(stream_);
    std::free(memory_);
}

std::string ConsoleCapture::text() const
{
    console_flush();
#if defined(__GLIBC__)
    return std::string(memory_, memory_size_);
#else
    std::string text;
    std::rewind(stream_);
    for (int c; (c = std::fgetc(stream_)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fseek(stream_, 0, SEEK_END);
    return text;
#endif
}
