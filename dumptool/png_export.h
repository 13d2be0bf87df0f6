// tiledump --png: a BGD map as a PNG picture, drawn with a Tiled tileset's
// image or, without one, with numbered tiles in the palette
// (picture/palette.h). The picture is written row by row through an
// OutputFile and only ever whole. Messages on standard error; the status
// returned (0 written; 1 written, with cells past the tileset drawn marked,
// or nothing written for a file that cannot be shown; 2 a file that cannot
// be read or written).
#pragma once

#include "tiled/tiled_map.h"

#include "frame/byte_source.h"

#include <string>

struct PngRequest {
    std::string file;       // the BGD file, for messages
    std::string output;     // the picture
    std::string tileset;    // a TSX or TSJ file with one image, or empty
    std::string cell_list;  // or mapimport's cell list, whose tilesets it draws from
    // --flip-bits: the ATTR bits of each position's flips, by FlipFlag; -1
    // when the flips are not drawn.
    int flip_bits[kFlipFlagCount] = {-1, -1, -1};
};

int export_png(const PngRequest& request, ByteSource& input);
