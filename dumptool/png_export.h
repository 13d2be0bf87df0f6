// tiledump --png: a BGD map as a PNG picture, drawn with a Tiled tileset's
// image, with its CEL file's cells cut from their image, or, without
// either, with numbered tiles in the palette (picture/palette.h), its ATTR
// values laid over it on request; or a CEL file's cells outlined over their
// image. The picture is written row by row through an OutputFile and only
// ever whole. Messages on standard error; the status returned (0 written;
// 1 written, with cells drawn marked, or nothing written for a file that
// cannot be shown; 2 a file that cannot be read or written).
#pragma once

#include "tiled/flip_bits.h"
#include "tiled/tiled_map.h"

#include "frame/byte_source.h"

#include <string>

struct PngRequest {
    std::string file;       // the BGD file, for messages
    std::string output;     // the picture
    std::string tileset;    // a TSX or TSJ file with one image, or empty
    std::string cell_list;  // or mapimport's cell list, whose tilesets it draws from
    std::string cells;      // or the map's CEL file, whose cells' u, v cut `image`
    std::string image;      // the image the cells cut (a CEL file's, or the map's with `cells`)
    bool attr = false;      // the ATTR values laid over the map
    // --flip-bits: the ATTR bits of each position's flips; off when the
    // flips are not drawn.
    FlipBits flip_bits;
    std::string objects;  // an objects file whose objects are drawn over the map, or empty
};

int export_png(const PngRequest& request, ByteSource& input);
