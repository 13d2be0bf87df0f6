#include "frame/console.h"

#include <cstdarg>

namespace {
std::FILE* redirected_stream = nullptr;

std::FILE* console_stream() { return redirected_stream ? redirected_stream : stdout; }
}  // namespace

// A failed console write has nowhere left to be reported: the console is
// where every report goes. File writes, in contrast, are all checked.
void console_print(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    (void)std::vfprintf(console_stream(), format, args);
    va_end(args);
}

void console_flush() { (void)std::fflush(console_stream()); }

void set_console_stream(std::FILE* stream) { redirected_stream = stream; }
