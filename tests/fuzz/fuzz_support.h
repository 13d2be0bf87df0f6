// What the fuzz targets share beyond the tests' own support: a file written
// whole, and a check that stops the run with its reason.
#pragma once

#include "support/console_capture.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/test_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

void write_whole_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Aborts with the reason when the property does not hold; libFuzzer keeps
// the input that did it.
void require(bool property, const char* reason);
