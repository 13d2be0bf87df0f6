// Where console text goes when it is not redirected, private to the frame:
// one implementation per platform, console_posix.cpp or console_windows.cpp.
#pragma once

#include <cstddef>

// Writes the text to the console itself when standard output is one that
// needs more than bytes (a Windows console shows names beyond its code page
// only through WriteConsoleW); false when the bytes go to standard output
// as they are.
bool write_to_console_device(const char* text, std::size_t size);
