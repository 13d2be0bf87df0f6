// The core of mapimport's objects: a map's object layers (templates and
// the project's defaults resolved before) into the bytes of an objects
// file, each object placed on the BGD map, each tile object numbered as
// the layers' tiles are, each property typed; or the reason they do not
// fit one. No file is touched.
#pragma once

#include "importtool/bgd_import.h"
#include "tiled/tiled_project.h"

#include <cstdint>
#include <string>
#include <vector>

struct ObjectsRequest {
    // --object-layer: names or group paths; empty: every object layer.
    std::vector<std::string> layers;
    // The BGD map the objects lie on: where its top left tile is in the
    // map (an infinite map's crop), and its size in tiles.
    long left = 0;
    long top = 0;
    unsigned width = 0;
    unsigned height = 0;
    const TiledProject* project = nullptr;  // its enums checked, where given
    // The gid each imported layer numbers from (ImportedMap::numbered_from),
    // so that a tile object's cell is its tile's cell in the layers.
    std::vector<std::uint32_t> numbered_from;
};

// Throws MapRefused. `cells` is the run's cell list, grown by the tile
// objects' new tiles as `options` (--cell-list, --frozen) allow.
std::vector<std::uint8_t> import_objects(const TiledMap& map, const ObjectsRequest& request,
                                         const ImportOptions& options, std::vector<ListedCell>& cells);

// The objects the chosen layers hold, without importing them.
std::size_t objects_chosen(const TiledMap& map, const std::vector<std::string>& layers);
