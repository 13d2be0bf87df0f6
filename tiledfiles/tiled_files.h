// Tiled files read from disk for the programs that take them by name
// (tiledump, cellimport), each failure told on standard error through
// unix_error: a file read whole up to the largest Tiled file, a tileset
// file, or a map's first or named tileset with the file its image is named
// from.
#pragma once

#include "tiled/tiled_map.h"

#include <string>

// A file of Tiled's or of mapimport's (`what` it is, for the message) named
// on the command line, read whole up to the largest Tiled file; false after
// "PROGRAM: NAME cannot be read: WHY" or one that it is too large.
bool read_tiled_file(const std::string& name, const char* what, std::string& bytes);

// The Tiled tileset (TSX or TSJ) file `name`, or with `image_base` also the
// first tileset of a TMX or TMJ map (embedded or external), or the one the
// map holds by the name `held_as`, and then in `image_base` the file its
// image is named relative to; false after "PROGRAM: NAME cannot be read"
// or the reader's own message on standard error.
bool read_tileset_file(const std::string& name, TiledTileset& tileset, std::string* image_base = nullptr,
                       const std::string& held_as = "");
