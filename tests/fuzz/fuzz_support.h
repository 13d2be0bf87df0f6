// What the fuzz targets share: a private working directory, captured console
// output, and a check that stops the run with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

// A fresh directory of this process's own under the system's temporary one.
std::filesystem::path make_work_dir(const char* prefix);

void write_whole_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
std::string read_whole_file(const std::filesystem::path& path);

// The names of the entries directly in `dir`.
std::set<std::string> entries_of(const std::filesystem::path& dir);

// Console output of one call, captured in memory.
struct CapturedConsole {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = nullptr;
};
void start_capture(CapturedConsole& capture);
std::string finish_capture(CapturedConsole& capture);

// Aborts with the reason when the property does not hold; libFuzzer keeps
// the input that did it.
void require(bool property, const char* reason);
