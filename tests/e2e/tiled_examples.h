// What the tests against Tiled itself share (Linux): Tiled run as the
// reference, and its example maps ready to read.
#pragma once

#include "support/run_program.h"

#include <filesystem>
#include <string>
#include <vector>

// Runs Tiled or tmxrasterizer headless in `dir`, never under a tool wrapper
// (Tiled is the reference, not a program under test); true on status 0.
bool run_reference(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& dir);

// mapimport of one layer of a map as a level takes it: plain, then with the
// options the refusal names, --flip-bits 13,14,15 for flipped tiles and
// --cell-list `dir`/cells.json for tile ids past 254. The options it took.
struct LayerImport {
    ProgramRun run;
    std::string first_refusal;  // the first run's standard error, when refused
    bool flips = false;
    bool listed = false;
};
LayerImport import_layer(const std::filesystem::path& dir, const std::filesystem::path& map, const std::string& layer,
                         const std::filesystem::path& out);

// Copies the example maps Tiled ships into `dir`/examples, each .gz file
// (Debian compresses the larger ones) also unpacked beside it; false when
// one cannot be.
bool copy_tiled_examples(const std::filesystem::path& dir);
