// tiledump --tiled: a BGD file's bytes into a Tiled map file, written only
// when the whole map can be shown; messages on standard error, the status
// returned (0 written, 1 the file cannot be shown, 2 a file that cannot be
// read or written).
#pragma once

#include "tiled/flip_bits.h"
#include "tiled/tiled_map.h"

#include "frame/byte_source.h"

#include <string>

struct TiledRequest {
    std::string file;          // the BGD file, for messages
    std::string output;        // .tmx, or .tmj or .json
    std::string tileset;       // the cells' tileset file
    std::string attr_tileset;  // the ATTR entries' tileset file, or empty
    std::string cell_list;     // or mapimport's cell list, whose tilesets hold the cells
    // Where neither is given, the numbered tilesets' stem, each kept where a
    // file or link has its name (the extension's Open); empty: OUT's stem,
    // replaced.
    std::string keep_tilesets;
    // --flip-bits: the ATTR bits written back as each gid's flags; off when
    // the ATTR entries are written as they are.
    FlipBits flip_bits;
    // --cells and --image: the CEL file and the image its cells cut; the
    // map's tileset is made of the cells' rectangles (OUT-art.tsx and .png),
    // so that the map looks as the game draws it. Empty: not given.
    std::string cells;
    std::string image;
    // --objects: an objects file whose objects the map gets as object
    // layers, each tile object over the cells' tilesets; or empty.
    std::string objects;
};

int export_tiled(const TiledRequest& request, ByteSource& input);
