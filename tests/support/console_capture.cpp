#include "support/console_capture.h"

#include "frame/console.h"

ConsoleCapture::ConsoleCapture() : stream_(std::tmpfile()) { set_console_stream(stream_); }

ConsoleCapture::~ConsoleCapture()
{
    set_console_stream(nullptr);
    std::fclose(stream_);
}

std::string ConsoleCapture::text() const
{
    console_flush();
    std::string text;
    std::rewind(stream_);
    for (int c; (c = std::fgetc(stream_)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fseek(stream_, 0, SEEK_END);
    return text;
}
