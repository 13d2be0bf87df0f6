// What tiledump's exports share: the input read whole, a tileset file read,
// a whole text written into a new or replaced file through OutputFile
// (nothing is left of a failed write), and their messages.
#pragma once

#include "frame/byte_source.h"
#include "tiled/tiled_map.h"

#include <cstddef>
#include <string>
#include <string_view>

// The rest of `input` into `bytes`, up to `limit` bytes; false when the
// input failed (input.failed tells) or holds more.
bool read_whole_input(ByteSource& input, std::size_t limit, std::string& bytes);

// The Tiled tileset (TSX or TSJ) file `name`; false after "tiledump: NAME
// cannot be read" or the reader's own message on standard error.
bool read_tileset_file(const std::string& name, TiledTileset& tileset);

// 0 when written; otherwise 2, after "tiledump: cannot create NAME" or
// "tiledump: cannot write NAME" on standard error.
int write_output_text(const std::string& name, std::string_view text);

// "tiledump: WHAT" on standard error; returns `status`.
int export_failure(const std::string& what, int status);
