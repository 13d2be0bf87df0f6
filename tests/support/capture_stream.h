// The stream a console capture writes to, one way per platform.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A new stream for the console; where the C library keeps it in memory,
// `memory` and `size` follow what is written.
std::FILE* open_capture_stream(char** memory, std::size_t* size);

// Everything written to the stream so far, the stream left at its end.
std::string capture_stream_text(std::FILE* stream, const char* memory, std::size_t size);

// The same, read back from the stream itself.
std::string stream_text_to_end(std::FILE* stream);
