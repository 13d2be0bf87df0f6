// The console buffer, its redirection for tests, and the banner.
#include "frame/console.h"

#include "frame/console_device.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {
std::FILE* redirected_stream = nullptr;

// Zero-initialised, so it needs no start-up code.
constexpr std::size_t kConsoleBufferSize = 16 * 1024;
char pending[kConsoleBufferSize];
std::size_t pending_size = 0;

std::FILE* console_stream() { return redirected_stream ? redirected_stream : stdout; }

void write_pending()
{
    if (pending_size == 0)
        return;
    // Only a UTF-8 sequence cut by the buffer's end would print wrong, and
    // the tools' own texts are ASCII; names come whole within one line.
    if (redirected_stream || !write_to_console_device(pending, pending_size))
        (void)std::fwrite(pending, 1, pending_size, console_stream());
    pending_size = 0;
}

void append(const char* text, std::size_t size)
{
    while (size > 0) {
        if (pending_size == kConsoleBufferSize)
            write_pending();
        const std::size_t piece = std::min(size, kConsoleBufferSize - pending_size);
        std::memcpy(pending + pending_size, text, piece);
        pending_size += piece;
        text += piece;
        size -= piece;
    }
}
}  // namespace

void console_print(const char* format, ...)
{
    char line[512];
    std::va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (static_cast<std::size_t>(length) < sizeof line) {
        append(line, static_cast<std::size_t>(length));
        return;
    }
    // A long file name.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    va_start(args, format);
    (void)std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    append(text.data(), static_cast<std::size_t>(length));
}

void console_repeat(const char* text, std::size_t times)
{
    const std::size_t size = std::strlen(text);
    if (size == 0 || size > kConsoleBufferSize) {
        for (; times > 0; --times)
            append(text, size);
        return;
    }
    while (times > 0) {
        if (pending_size + size > kConsoleBufferSize)
            write_pending();
        const std::size_t copies = std::min(times, (kConsoleBufferSize - pending_size) / size);
        const std::size_t total = copies * size;
        char* at = pending + pending_size;
        std::memcpy(at, text, size);
        for (std::size_t filled = size; filled < total;) {  // doubling what is there
            const std::size_t piece = std::min(filled, total - filled);
            std::memcpy(at + filled, at, piece);
            filled += piece;
        }
        pending_size += total;
        times -= copies;
    }
}

void console_flush()
{
    write_pending();
    (void)std::fflush(console_stream());
}

void set_console_stream(std::FILE* stream)
{
    console_flush();
    redirected_stream = stream;
}

void print_banner(const BannerTexts& texts, bool show_usage)
{
    // __DATE__ follows SOURCE_DATE_EPOCH, so a reproducible build keeps its date.
    console_print("\n%s Compiled on %s\n", texts.title, __DATE__);
    console_print("%s\n\n", texts.tagline);
    if (!show_usage)
        return;
    for (std::size_t i = 0; i < texts.usage_count; ++i)
        console_print("%s", texts.usage_lines[i]);
}
