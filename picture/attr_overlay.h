// A map's ATTR values laid over its picture, a pixel row at a time: each
// position whose value is not 0 tinted half over with the palette colour of
// the value (taken mod 255), and its number on a label at the bottom right
// of the cell where the label fits. Value 0 leaves the position as it is.
#pragma once

#include "picture/map_picture.h"

#include <cstdint>
#include <vector>

struct AttrValues {
    std::vector<std::uint16_t> values;  // row by row, one a position of the map
    unsigned digits = 2;                // hex digits of a number: 2, or 4 for 16-bit entries
};

// Lays the values over pixel row `y` of the picture of `map` (width ×
// cell_width pixels of RGBA8).
void overlay_attr_row(const MapCells& map, const AttrValues& attr, unsigned y, std::uint8_t* row);

// `sink` with the values laid over each row before it.
PixelRowSink with_attr_overlay(const MapCells& map, const AttrValues& attr, const PixelRowSink& sink);
