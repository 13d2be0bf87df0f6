// A BGD file as a Tiled map: one tile layer "cells" over the cell tileset
// (gid = cell index + its first gid, 0 for a blank) and, when an ATTR entry
// is not zero, a layer "attr" over the ATTR tileset; att, atl and the ATTR
// layer's name as map properties, so that mapimport gives back the same
// bytes. What cannot be shown (an index past the tileset) is a finding.
// With flip bits, those bits of each ATTR entry are its tile's flags.
#pragma once

#include "dumptool/dump_reader.h"
#include "tiled/flip_bits.h"
#include "tiled/tiled_map.h"

#include <memory>
#include <string>
#include <vector>

struct TiledExport {
    TiledTileset cells;   // source (relative to the map) and tile count
    std::string art_png;  // with --cells and --image: the cells' sheet and its tileset, made
    std::string art_tsx;
    TiledTileset attr;           // source empty when none was given
    bool attr_numbered = false;  // `attr` is the numbered tileset made beside the map
    // From a cell list: the tilesets of the cells (first gids set), and
    // each cell index's gid; empty for the one tileset `cells`.
    std::vector<TiledTileset> listed;
    std::vector<std::uint32_t> gid_of_cell;
    TiledMap map;                       // filled by the printer
    std::vector<std::string> problems;  // what the map cannot show, first first
    bool needs_attr_tileset = false;
    bool has_attr_block = false;  // the map has ATTR entries at all
    // The ATTR bits that go back into the gids as their flags (by FlipFlag),
    // or -1: what is left of an ATTR entry goes to the ATTR layer.
    FlipBits flip_bits;
};

std::unique_ptr<DumpPrinter> make_tiled_printer(TiledExport& into);
