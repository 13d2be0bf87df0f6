// A map's objects drawn over its picture, a pixel row at a time: each
// object's outline as line segments one pixel wide, and its number on a
// label at its place, in its colour. The segments are swept down the
// picture, so that a row costs what crosses it, not every object.
#pragma once

#include "picture/map_picture.h"

#include <array>
#include <cstdint>
#include <vector>

struct OverlaySegment {
    double x0 = 0;  // pixels of the picture
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    std::array<std::uint8_t, 4> colour{};
};

struct OverlayLabel {
    long left = 0;  // its top left pixel
    long top = 0;
    unsigned value = 0;
    unsigned digits = 2;
    std::array<std::uint8_t, 4> colour{};
};

struct ObjectDrawing {
    std::vector<OverlaySegment> segments;
    std::vector<OverlayLabel> labels;
};

// `sink` with the drawing laid over each row of a picture `width` pixels
// wide, in order.
PixelRowSink with_object_overlay(unsigned width, const ObjectDrawing& drawing, const PixelRowSink& sink);
