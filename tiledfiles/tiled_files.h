// Tiled files read from disk for the programs that take them by name
// (tiledump, cellimport, and mapimport for its messages), each failure told
// on standard error through unix_error in one wording: a file read whole up
// to the largest Tiled file, a tileset file, or a map's first or named
// tileset with the file its image is named from.
#pragma once

#include "frame/input_file.h"
#include "tiled/tiled_map.h"

#include <cstdint>
#include <string>

// Why a Tiled file (a map, a tileset, a list: `what` it is) was not read,
// as every program words it: "NAME: cannot be read: WHY", or "NAME: is
// larger than ..., more than any WHAT that is read".
std::string tiled_file_unread(const std::string& name, WholeRead read, const std::string& why, const char* what);

// A reader's refusal told as "FILE:LINE: what" (the line where the reader
// knows it); `status` returned.
int tell_tiled_error(const TiledError& error, int status);

// A file of Tiled's or of mapimport's (`what` it is, for the message) named
// on the command line, read whole up to the largest Tiled file; false after
// the message of tiled_file_unread.
bool read_tiled_file(const std::string& name, const char* what, std::string& bytes);

// The Tiled tileset (TSX or TSJ) file `name`, or with `image_base` also the
// first tileset of a TMX or TMJ map (embedded or external), or the one the
// map holds by the name `held_as` (and, where `held_at` is not 0, that
// first gid), and then in `image_base` the file its image is named
// relative to; false after the message of tiled_file_unread or
// tell_tiled_error.
bool read_tileset_file(const std::string& name, TiledTileset& tileset, std::string* image_base = nullptr,
                       const std::string& held_as = "", std::uint32_t held_at = 0);
