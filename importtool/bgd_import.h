// The core of mapimport: a Tiled map (tiled/) into the bytes of a BGD file,
// and the raw map array mapgen would read, or the reason the map does not
// fit a BGD file, with the first position it applies to. No file is touched.
#pragma once

#include "importtool/finding.h"
#include "tiled/cell_list.h"
#include "tiled/flip_bits.h"
#include "tiled/tiled_map.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The map's properties att (bool), atl (int), attr_layer and flip_bits
// (strings) stand in for the options that are not given, so that a map
// tiledump exported comes back byte for byte; so do tilewright_attr_layer,
// tilewright_attr_property and tilewright_flip_bits, set in Tiled, before
// them.
struct ImportOptions {
    // The cells' tile layer: "#N" the Nth tile layer, else the first of
    // that name, else the one of that group path ("group/name"); empty:
    // the first one. The ATTR layer is named alike.
    std::string layer;
    std::string attr_layer;     // a layer whose local ids are the ATTR entries
    std::string attr_property;  // or a bool, int or whole float property of the cells' tiles
    int atl = 0;                // 8 or 16; 0 when not given
    // --flip-bits: the ATTR bits of the flags; off, and a flipped tile is
    // refused, when not given.
    FlipBits flip_bits;
    // The BGD's cell size; 0: the map's tile size (32 for Tiled's CSV export).
    unsigned cell_width = 0;
    unsigned cell_height = 0;
    // --cell-list: the tiles the layer uses numbered as cell indexes. The
    // cells of `known_cells` (a list read, or the layers imported before)
    // keep their index; a tile new to them takes the next one, in gid
    // order, or with `frozen` is refused.
    bool lists_cells = false;
    std::vector<ListedCell> known_cells;
    bool frozen = false;
    // The list is the one the map property tilewright_cell_list names, which
    // a run only reads (frozen too): a map from anyone chooses no file that
    // is written.
    bool list_of_the_map = false;
    // How the list names the file of each of the map's tilesets (in
    // TiledMap::tilesets order): empty, as the map names them (the source
    // as written, or "" for a tileset the map holds).
    std::vector<std::string> listed_files;
};

struct ImportedMap {
    std::vector<std::uint8_t> bgd;
    std::vector<std::uint8_t> raw;  // a byte a position, 255 for a blank
    unsigned width = 0;
    unsigned height = 0;
    unsigned cell_width = 0;
    unsigned cell_height = 0;
    std::size_t blanks = 0;
    bool att = false;
    bool wide_attr = false;
    std::string layer;       // the cells' layer: its group path (its name, outside a group)
    std::string attr_layer;  // the ATTR entries' layer, likewise, or empty
    // With lists_cells, the tile of each cell index: the known cells, then
    // those the layer adds, each its tileset's file as listed_files names
    // it, and the tileset's name (and first gid, where its name is not its
    // own alone) for one the map holds.
    std::vector<ListedCell> cells;
    std::size_t cells_added = 0;
    // Without lists_cells, the gid that is cell 0: a layer of one tileset's
    // tiles numbers from its first gid, a layer of several from 1 (gid - 1);
    // 0 for a layer of no tiles. Tile objects are numbered alike.
    std::uint32_t numbered_from = 0;
    // Where the BGD map's top left tile is in the map: 0, 0 but for an
    // infinite map, cropped to its tiles.
    long left = 0;
    long top = 0;
};

// A map that is well formed but does not fit a BGD file (status 1): the
// finding, its message the exception's.
struct MapRefused : std::runtime_error {
    explicit MapRefused(Finding told) : std::runtime_error(told.message), finding(std::move(told)) {}
    Finding finding;
};

// Throws MapRefused: what the map is refused for, why, where, and the
// option that takes it.
[[noreturn]] void refuse_map(FindingKind kind, const std::string& why, const FindingPlace& place = {},
                             const char* option = "");

// How a refusal tells a tile object: its words, and its layer and id.
struct ToldObject {
    std::string words;
    FindingPlace place;
};

// Throws MapRefused with the reason.
ImportedMap import_bgd(const TiledMap& map, const ImportOptions& options);

// Each of `layers` (named as ImportOptions::layer names one) in turn,
// numbered in one cell list from the options' known cells; an infinite map
// is cropped once, to the box of all their tiles, so that their BGD files
// line up. Throws MapRefused.
std::vector<ImportedMap> import_bgd_layers(const TiledMap& map, const std::vector<std::string>& layers,
                                           ImportOptions options);

// The cell index of each tile object's gid (0: none, TW_NO_CELL): with
// --cell-list as a layer's tiles are numbered (a listed tile keeps its
// index, a new one is added to `cells` or with --frozen refused); else as
// the imported layers number their tiles, from the gid `numbered_from` of
// them all (ImportedMap::numbered_from; a tile of another tileset than
// theirs is refused where it has no index of its own in that numbering,
// and so is every tile where the layers number from different gids); with
// no tile in the layers, the local id where the map has one tileset, and
// gid - 1 where it has several. Throws MapRefused, the object told by
// `named(index)`.
std::vector<unsigned> tile_object_cells(const TiledMap& map, const std::vector<std::uint32_t>& gids,
                                        const ImportOptions& options, const std::vector<std::uint32_t>& numbered_from,
                                        std::vector<ListedCell>& cells,
                                        const std::function<ToldObject(std::size_t)>& named);

// What a CEL file's header says of its cells.
struct CelCells {
    unsigned count = 0;  // NumC
    unsigned width = 0;  // CellW
    unsigned height = 0;
};

// Every cell index below the CEL file's NumC, and its cell size the map's
// (the game draws the map with it); throws MapRefused naming the first
// position that is not, or both sizes.
void check_cell_indexes(const ImportedMap& imported, const CelCells& cel, const std::string& cel_name);
