// Tiled's CSV export of a tile layer: one line a row, local tile ids
// separated by commas, -1 for an empty position. It says nothing of the
// tile size, so the map gets mapgen's default cells of 32 by 32.
#pragma once

#include "tiled/map_reader.h"

constexpr long kCsvTileSize = 32;

TiledMap read_csv_map(std::string_view bytes, const std::string& file_name);
