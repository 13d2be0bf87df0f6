// What the tests against Tiled itself share (Linux): Tiled run as the
// reference, and its example maps ready to read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs Tiled or tmxrasterizer headless in `dir`, never under a tool wrapper
// (Tiled is the reference, not a program under test); true on status 0.
bool run_reference(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& dir);

// Copies the example maps Tiled ships into `dir`/examples, each .gz file
// (Debian compresses the larger ones) also unpacked beside it; false when
// one cannot be.
bool copy_tiled_examples(const std::filesystem::path& dir);
