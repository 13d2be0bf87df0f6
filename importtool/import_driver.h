// The main routine of mapimport, a Unix tool: options from a table, errors on
// standard error as "mapimport: FILE:LINE: what", status 0 when the BGD file
// is written, 1 when the map does not fit one, 2 for bad usage or a map that
// cannot be read or parsed. Nothing is written unless the whole map converts.
#pragma once

#include <string>
#include <vector>

int run_mapimport(int argc, const char* const* argv);

// The words of every option mapimport takes (for the manual's test).
std::vector<std::string> mapimport_option_words();
