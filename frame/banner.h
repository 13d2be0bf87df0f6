// The banner every run starts with, and the usage text of a bare start.
#pragma once

#include <cstddef>

struct BannerTexts {
    const char* title;    // "Name vX.Y", followed by the build date
    const char* tagline;  // the second banner line, without its line feeds
    const char* const* usage_lines;
    std::size_t usage_count;
};

// Prints the title line (after an empty line) and the tagline (before one);
// with show_usage, the usage lines after them.
void print_banner(const BannerTexts& texts, bool show_usage);
