// Small makers and readers of test data that every layer uses.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// The bytes of `values`, each taken modulo 256.
std::string bytes(std::initializer_list<int> values);

std::string repeated(const std::string& text, std::size_t times);

// The lines of `text`, each with its line feed when `keep_line_feeds`; a
// last line without one counts too.
std::vector<std::string> split_lines(const std::string& text, bool keep_line_feeds = false);

// The names directly in `dir`.
std::set<std::string> directory_entries(const std::filesystem::path& dir);

// What the system says when a directory is opened as a file to write: the
// words differ (POSIX has a reason of its own, Windows calls it a refusal).
extern const std::string kDirectoryReason;
// How a printed command reads its key from the null device: "</dev/null",
// "<NUL" on Windows.
extern const std::string kNullInput;
