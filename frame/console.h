// Console output of both tools: everything they print goes through here, to
// standard output unless a test or fuzzer has pointed it elsewhere.
#pragma once

#include <cstdio>

#if defined(__GNUC__) || defined(__clang__)
#define FRAME_PRINTF_FORMAT(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define FRAME_PRINTF_FORMAT(fmt_index, first_arg)
#endif

void console_print(const char* format, ...) FRAME_PRINTF_FORMAT(1, 2);

// Pushes out what is buffered, so a prompt is seen before the tool waits.
void console_flush();

// Redirects console output (nullptr restores standard output).
void set_console_stream(std::FILE* stream);
