// The main routine of tiledump, a Unix tool: options from a table, errors on
// standard error, status 0 for a consistent file, 1 for an inconsistent one,
// 2 for bad usage or a file that cannot be read.
#pragma once

#include <string>
#include <vector>

int run_tiledump(int argc, const char* const* argv);

// The words of every option tiledump takes (for the manual's test).
std::vector<std::string> tiledump_option_words();
