// Console output of both tools: everything they print goes through here, to
// standard output unless a test or fuzzer has pointed it elsewhere. The text
// is buffered and goes out at console_flush, when the buffer is full, or when
// the stream is changed; a failed console write changes nothing. The banner
// every run starts with is printed here too.
#pragma once

#include <cstddef>
#include <cstdio>

// Checked as the C library formats: MinGW-w64's <stdio.h> names its own
// archetype (gnu_printf, as it formats %zu and %llu itself).
#if defined(__MINGW_PRINTF_FORMAT)
#define FRAME_PRINTF_FORMAT(fmt_index, first_arg) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt_index, first_arg)))
#elif defined(__GNUC__) || defined(__clang__)
#define FRAME_PRINTF_FORMAT(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define FRAME_PRINTF_FORMAT(fmt_index, first_arg)
#endif

void console_print(const char* format, ...) FRAME_PRINTF_FORMAT(1, 2);

// The same text `times` times in a row, at the cost of a copy.
void console_repeat(const char* text, std::size_t times);

// Pushes out what is buffered, so a prompt is seen before the tool waits.
void console_flush();

// Redirects console output (nullptr restores standard output), after
// pushing out what is buffered for the stream before.
void set_console_stream(std::FILE* stream);

struct BannerTexts {
    const char* title;    // "Name vX.Y", followed by the build date
    const char* tagline;  // the second banner line, without its line feeds
    const char* const* usage_lines;
    std::size_t usage_count;
};

// Prints the title line (after an empty line) and the tagline (before one);
// with show_usage, the usage lines after them.
void print_banner(const BannerTexts& texts, bool show_usage);
