// The objects file's bytes from its records, as objects(5) lays them out:
// the header, the objects, the properties and points of each in turn, and
// the strings, each kept once. The layout's offsets are the reader
// header's, so that one table says where each field is.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PackedProperty {
    std::string name;
    unsigned type = 0;         // enum tw_property_type
    std::int64_t integer = 0;  // int, bool, color, object
    double number = 0;         // float
    std::string text;          // string, file
};

struct PackedObject {
    std::uint32_t id = 0;
    std::string layer;
    std::string name;
    std::string class_name;
    std::string template_file;
    std::string text;
    unsigned shape = 0;  // enum tw_shape
    unsigned flags = 0;  // TW_OBJECT_VISIBLE, TW_OBJECT_FLIP_*
    unsigned cell = 0;   // TW_NO_CELL but for a tile object
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotation = 0;
    std::vector<PackedProperty> properties;
    std::vector<std::pair<double, double>> points;
};

struct PackedObjects {
    std::uint32_t map_width = 0;  // pixels
    std::uint32_t map_height = 0;
    std::vector<PackedObject> objects;
};

// The bytes of the strings one file holds, each once: what the string
// region would take, so that a caller can refuse a file past its limit.
std::size_t packed_string_bytes(const PackedObjects& objects);

// The file; the counts must be within the format's limits.
std::vector<std::uint8_t> pack_objects(const PackedObjects& objects);
