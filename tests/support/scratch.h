// Scratch space for tests that touch real files and streams, and the few
// things about names and console text that differ between platforms.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// A new, empty directory under the system's temporary one, its name made of
// `name` and a unique ending, so that runs side by side never meet.
std::filesystem::path fresh_test_dir(const std::string& name);

// Everything written to the stream so far (it is rewound to read it).
std::string stream_text(std::FILE* stream);

// File names as the tools take them: 8-bit text, UTF-8 on Windows.
std::filesystem::path path_from_utf8(const std::string& name);
std::string utf8_of(const std::filesystem::path& path);

// Text with line feeds as a tool prints it on this platform's console:
// CR LF on Windows, where standard output is in text mode.
std::string as_console_text(const std::string& text);
// The other way: console text as a file holds it, with line feeds alone.
std::string from_console_text(const std::string& text);
