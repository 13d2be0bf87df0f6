// The main routine of mapimport, a Unix tool: options from a table, errors on
// standard error as "mapimport: FILE:LINE: what", status 0 when the BGD file
// is written, 1 when the map does not fit one, 2 for bad usage or a map that
// cannot be read or parsed. Nothing is written unless the whole map converts.
#pragma once

int run_mapimport(int argc, const char* const* argv);
