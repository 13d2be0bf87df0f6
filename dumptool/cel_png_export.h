// tiledump --png of a CEL file: its cells' rectangles outlined and numbered
// over the image they cut; cells that overlap another or reach past the
// image are drawn marked and told on standard error (status 1).
#pragma once

#include "dumptool/dump_reader.h"
#include "dumptool/png_export.h"
#include "picture/cell_tiles.h"

#include <vector>

int export_cel_png(const PngRequest& request, const DumpHeader& header, const std::vector<CellPlace>& places);
