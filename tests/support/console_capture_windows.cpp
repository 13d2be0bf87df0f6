// Where a capture of the console is kept on Windows.
#include "support/capture_stream.h"

#include <fcntl.h>
#include <io.h>
#include <random>
#include <windows.h>

// The C runtime's tmpfile picks a free name, lets it go and opens it without
// exclusion, so two tests run side by side can end up sharing one file. This
// one is created exclusively and goes away when it is closed.
std::FILE* open_capture_stream(char**, std::size_t*)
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

std::string capture_stream_text(std::FILE* stream, const char*, std::size_t) { return stream_text_to_end(stream); }
