// tiledump's reading of an objects file, told by its magic: the whole file
// checked by the reader header, then listed, written as JSON, or checked
// strictly (references, places, the project's classes).
#pragma once

#include "frame/byte_source.h"
#include "picture/object_overlay.h"
#include "tiled/tiled_objects.h"
#include "tilewright/tilewright.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A string of the file as the reader header gives it.
std::string objects_text(const tw_string& string);

// Whether the input's first bytes are an objects file's magic (read, not
// taken).
bool starts_objects_file(ByteSource& input);

// The input read whole, at most the largest objects file and one byte
// more; false after the message (status 2).
bool read_objects_input(ByteSource& input, const std::string& file, std::string& bytes);

// The objects file `name` read whole and checked by the reader header;
// false after the message (status 2: another file's input that cannot be
// used).
bool read_objects_file(const std::string& name, std::string& bytes);

// Why the bytes are no whole objects file, as tiledump tells it, or empty.
std::string objects_problem(const std::string& bytes);

// The listing (or with `json` the JSON document) on standard output.
void print_objects(const std::string& file, const std::string& bytes, bool json);

// The objects as Tiled object layers (one a layer path, in the order they
// first come), each tile object's gid from its cell by `gid_of` (0: the
// cell has no tile) and its flips. False with the first object whose cell
// has no tile in `problem`.
bool object_layers_of(const std::string& bytes, const std::function<std::uint32_t(unsigned)>& gid_of,
                      std::vector<TiledObjectLayer>& layers, std::string& problem);

// The objects drawn over a picture `scale_x`, `scale_y` times the map's
// pixels: each outline as Tiled places it (rotated about its x, y; a tile
// object's box above its bottom left; an ellipse by 32 segments; a point a
// cross), and its id on a label at its place, in the palette colour of the
// id.
ObjectDrawing object_drawing(const std::string& bytes, double scale_x, double scale_y);

// The strict findings, each ": WHAT": an object reference to no object of
// the file, an object outside the map, and with a project's class names
// (empty: not checked) a class the project does not have.
std::vector<std::string> objects_findings(const std::string& bytes, const std::vector<std::string>* project_classes);
