// Where a capture of the console is kept on POSIX systems: in memory where
// the C library can (fuzzers make a capture for every input), in a
// temporary file elsewhere.
#include "support/capture_stream.h"

#include <stdio.h>

std::FILE* open_capture_stream(char** memory, std::size_t* size)
{
#if defined(__GLIBC__)
    return open_memstream(memory, size);
#else
    (void)memory;
    (void)size;
    return std::tmpfile();
#endif
}

std::string capture_stream_text(std::FILE* stream, const char* memory, std::size_t size)
{
#if defined(__GLIBC__)
    (void)stream;
    return std::string(memory, size);
#else
    (void)memory;
    (void)size;
    return stream_text_to_end(stream);
#endif
}
