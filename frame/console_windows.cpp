// Console text on Windows: a console is given UTF-16, whatever its code page,
// so names print as typed. Redirected output is UTF-8, CR LF by the text mode.
#include "frame/console_device.h"

#include "frame/unicode.h"

#include <windows.h>

bool write_to_console_device(const char* text, std::size_t size)
{
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    std::u16string wide;
    if (!utf16_from_wtf8(std::string_view(text, size), wide))
        return false;
    DWORD written = 0;
    (void)WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return true;
}
