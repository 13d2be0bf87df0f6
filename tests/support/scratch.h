// Scratch space for tests that touch real files and streams.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// An empty directory of this name under the system's temporary one; one
// left over from an earlier run is emptied first.
std::filesystem::path fresh_test_dir(const std::string& name);

// Everything written to the stream so far (it is rewound to read it).
std::string stream_text(std::FILE* stream);
