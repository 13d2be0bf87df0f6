// Opening, writing and closing the tools' files, with every outcome returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading raw bytes. A directory counts as a file that
// cannot be opened, as it does on DOS; the result is then empty.
FileHandle open_for_reading(const std::string& name);

// Creates the file, or empties an existing one, for writing raw bytes.
FileHandle create_output(const std::string& name);

bool write_bytes(std::FILE* file, const std::uint8_t* bytes, std::size_t count);

// Closes the file and tells whether everything written reached it.
bool close_output(FileHandle file);

// True when both names lead to one existing file (same name, or a link).
bool same_existing_file(const std::string& first, const std::string& second);
