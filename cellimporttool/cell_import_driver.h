// The main routine of cellimport, a Unix tool: a Tiled tileset (or each
// cell of mapimport's cell list) into a cell description in tilegen's own
// text, on standard output or in -o FILE; errors on standard error as
// "cellimport: FILE: what", status 0 when written, 1 when a tile does not
// fit a cell, 2 for bad usage or a file that cannot be read or parsed.
// Nothing is written unless every cell converts.
#pragma once

#include <string>
#include <vector>

int run_cellimport(int argc, const char* const* argv);

// The words of every option cellimport takes (for the manual's test).
std::vector<std::string> cellimport_option_words();
