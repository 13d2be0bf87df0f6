// What a map has that the run's outputs do not carry, each told once: the
// objects not written, the tile layers not imported, image layers, how an
// imported layer is drawn (opacity, tint, offset, parallax) and the
// animations of the tiles it uses. mapimport warns of each, or with
// --strict refuses the map.
#pragma once

#include "importtool/finding.h"
#include "tiled/tiled_map.h"

#include <string>
#include <vector>

struct UnkeptQuestion {
    std::vector<std::string> layers;  // the paths of the tile layers imported (the ATTR layer among them)
    bool writes_objects = false;
    std::vector<std::string> object_layers;  // --object-layer; empty: every one
};

std::vector<Finding> unkept_findings(const TiledMap& map, const UnkeptQuestion& question);
