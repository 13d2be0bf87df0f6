// A map's objects as the bridge needs them, whatever file they came from:
// each object layer (its group and offset) and its objects in document
// order, each with what it wrote itself; templates are resolved apart
// (tiled/object_templates.h), since only an import of objects needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class ObjectShape : std::uint8_t { rectangle, ellipse, point, polygon, polyline, text, tile };

// A property of an object: a class's members flattened, each named by the
// path of members ("door.target"); the value as TMX holds it.
struct TiledProperty {
    std::string name;
    std::string type = "string";  // string, int, float, bool, color, file, object
    std::string property_type;    // the custom type it was written with (an enum's, a class's), or empty
    std::string value;
};
using TiledProperties = std::vector<TiledProperty>;

// The fields an object wrote: those it did not come from its template.
enum ObjectField : unsigned {
    kWroteName = 1u << 0,
    kWroteClass = 1u << 1,
    kWroteWidth = 1u << 2,
    kWroteHeight = 1u << 3,
    kWroteRotation = 1u << 4,
    kWroteVisible = 1u << 5,
    kWroteGid = 1u << 6,
    kWroteShape = 1u << 7,  // ellipse, point, polygon, polyline or text
};

struct TiledObject {
    long id = 0;
    std::string name;
    std::string class_name;  // Tiled 1.9's class, 1.8's type
    ObjectShape shape = ObjectShape::rectangle;
    double x = 0;  // in the layer, before its offsets; a tile object's bottom left
    double y = 0;
    double width = 0;
    double height = 0;
    double rotation = 0;  // degrees, clockwise
    bool visible = true;
    std::uint32_t gid = 0;                          // a tile object's, flip bits included; 0 for none
    std::vector<std::pair<double, double>> points;  // a polygon's or polyline's, from x, y
    std::string text;                               // a text object's string
    std::string template_file;                      // as written, relative to the map; empty for none
    TiledProperties properties;                     // in the order written
    unsigned wrote = 0;                             // ObjectField bits
    long line = 0;                                  // where it starts in its file, 0 when unknown
};

struct TiledObjectLayer {
    std::string name;
    int group = -1;  // in TiledMap::groups; -1 for none
    double offset_x = 0;
    double offset_y = 0;
    std::vector<TiledObject> objects;
};

// The fields both formats write by the same keys, each with its mark:
// Tiled 1.8 writes the class as "type", 1.9 as "class".
struct ObjectTextKey {
    const char* key;
    std::string TiledObject::*field;
    unsigned wrote;
};
constexpr ObjectTextKey kObjectTextKeys[] = {
    {"name", &TiledObject::name, kWroteName},
    {"type", &TiledObject::class_name, kWroteClass},
    {"class", &TiledObject::class_name, kWroteClass},
};
struct ObjectNumberKey {
    const char* key;
    double TiledObject::*field;
    unsigned wrote;
};
constexpr ObjectNumberKey kObjectNumberKeys[] = {
    {"width", &TiledObject::width, kWroteWidth},
    {"height", &TiledObject::height, kWroteHeight},
    {"rotation", &TiledObject::rotation, kWroteRotation},
};

// The shapes both formats mark by a key of their own (a tile object by its
// gid, a rectangle by none).
constexpr std::pair<const char*, ObjectShape> kObjectShapeKeys[] = {{"ellipse", ObjectShape::ellipse},
                                                                    {"point", ObjectShape::point},
                                                                    {"polygon", ObjectShape::polygon},
                                                                    {"polyline", ObjectShape::polyline},
                                                                    {"text", ObjectShape::text}};

// A template file: its object (no place of its own), and the tileset its
// gid is of (the source relative to the template; 0, "" for none).
struct TiledTemplate {
    TiledObject object;
    std::uint32_t tileset_first_gid = 0;
    std::string tileset_source;
};

// What the readers take of objects, bounded by what an objects file holds
// (the objects of a map, the points of one, the members a class nests).
constexpr std::size_t kLargestObjectCount = 65535;
constexpr std::size_t kLargestPointCount = 65535;
constexpr int kDeepestClassMembers = 16;
constexpr std::size_t kLargestClassMembers = 65535;

// The text that the properties of a map's objects (or a project's classes)
// may hold flattened: names, custom types and values, each class member
// named by its whole path and each template's and class's defaults counted
// where they are laid in. A file of a few megabytes nests paths into
// gigabytes otherwise; this is many times what an objects file's strings
// hold, so that no map that could be written is refused.
constexpr std::size_t kLargestPropertyText = std::size_t{64} << 20;
// The members a project's classes flatten to, all counted: what an objects
// file's properties hold.
constexpr std::size_t kLargestProjectMembers = std::size_t{1} << 20;

// Adds the text of `property` to `total`: false once it is past
// kLargestPropertyText.
bool property_text_fits(std::size_t& total, const TiledProperty& property);
// The refusal of text past it, for `what` ("the objects' properties").
std::string property_text_past_limit(const std::string& what);

// An object's place, size, rotation and points are finite and within this
// many pixels (or degrees) of 0: far past any map, and the numbers a picture
// can still place (a float's infinity or 1e300 cannot be).
constexpr double kFarthestObjectNumber = 2147483648.0;
// The first of an object's numbers that is not within it, or null.
const double* unusable_object_number(const double* numbers, std::size_t count);

// A property's path inside a class: its member's name after the class's.
std::string member_path(const std::string& parent, const std::string& member);
