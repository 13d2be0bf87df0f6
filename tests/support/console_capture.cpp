/*
 * Sends the console into a private stream for as long as an object lives, and reads back on
 * request what was printed.
 */
#include "support/console_capture.h"

#include "frame/console.h"
#include "support/capture_stream.h"

#include <cstdlib>
#include <stdexcept>

ConsoleCapture::ConsoleCapture() : stream_(open_capture_stream(&memory_, &memory_size_))
{
    if (!stream_)
        throw std::runtime_error("no stream to capture the console in");
    set_console_stream(stream_);
}

ConsoleCapture::~ConsoleCapture()
{
    // The console lets go of the stream before it closes. The buffer is freed last, because
    // open_memstream still uses it until fclose.
    set_console_stream(nullptr);
    std::fclose(stream_);
    std::free(memory_);
}

std::string ConsoleCapture::text() const
{
    // open_memstream brings memory_ and memory_size_ up to date only at a flush or close, so the
    // flush comes before they are read.
    console_flush();
    return capture_stream_text(stream_, memory_, memory_size_);
}

std::string stream_text_to_end(std::FILE* stream)
{
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fseek(stream, 0, SEEK_END);
    return text;
}
