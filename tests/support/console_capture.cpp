#include "support/console_capture.h"

#include "frame/console.h"

#include <cstdlib>

// In memory where the C library can (fuzzers make a capture for every
// input), in a temporary file elsewhere.
ConsoleCapture::ConsoleCapture()
#if defined(__GLIBC__)
    : stream_(open_memstream(&memory_, &memory_size_))
#else
    : stream_(std::tmpfile())
#endif
{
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
