// The main routine of tiledump, a Unix tool: options from a table, errors on
// standard error, status 0 for a consistent file, 1 for an inconsistent one,
// 2 for bad usage or a file that cannot be read.
#pragma once

int run_tiledump(int argc, const char* const* argv);
