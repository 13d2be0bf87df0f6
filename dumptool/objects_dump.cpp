// Every field through the reader header; numbers printed as the shortest
// text that reads back the same.
#include "dumptool/objects_dump.h"

#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "picture/palette.h"
#include "tiled/tiled_map.h"
#include "tilewright/tilewright.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_set>

namespace {
// The largest file the format's limits allow.
constexpr std::size_t kLargestObjectsFile = TW_OBJECTS_HEADER_SIZE +
                                            std::size_t{TW_MOST_OBJECTS} * TW_OBJECT_RECORD_SIZE +
                                            std::size_t{TW_MOST_PROPERTIES} * TW_PROPERTY_RECORD_SIZE +
                                            std::size_t{TW_MOST_POINTS} * TW_POINT_RECORD_SIZE + TW_MOST_STRING_BYTES;

// The pointer points into the string itself, so it holds only while that string lives unchanged;
// every function below that takes `data` relies on its caller keeping the string.
const std::uint8_t* data_of(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

// The mask keeps the low 32 bits, so a negative value comes out as its two's complement: 255 gives
// "#000000ff" and -1 gives "#ffffffff". The text takes 9 characters and the closing zero, which
// fits the 16 of the buffer.
std::string colour_text(std::int64_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(value & 0xFFFFFFFF));
    return text;
}

// The names come in the order of the table, whatever the bits' values, with a comma only between
// two: horizontal and diagonal give "H,D". No flip gives an empty text, which object_line takes as
// the sign to leave the part out.
std::string flips_text(unsigned flags)
{
    std::string text;
    const std::pair<unsigned, const char*> flips[] = {
        {TW_OBJECT_FLIP_H, "H"}, {TW_OBJECT_FLIP_V, "V"}, {TW_OBJECT_FLIP_D, "D"}};
    for (const auto& [bit, name] : flips)
        if (flags & bit)
            text += (text.empty() ? "" : ",") + std::string(name);
    return text;
}

// A property's value as TMX holds it.
std::string tmx_value(const tw_property& property)
{
    // Both kinds of text come back unquoted, since tiled_object passes this value on as it is;
    // value_text adds the quotes for the listing. Types without a case of their own, an object
    // reference among them, are written as the plain integer.
    switch (property.type) {
    case TW_PROPERTY_STRING:
    case TW_PROPERTY_FILE: return objects_text(property.string);
    case TW_PROPERTY_FLOAT: return real_text(property.number);
    case TW_PROPERTY_BOOL: return property.integer ? "true" : "false";
    case TW_PROPERTY_COLOR: return colour_text(property.integer);
    default: return std::to_string(property.integer);
    }
}

// As the listing shows it: a text quoted.
std::string value_text(const tw_property& property)
{
    const bool text = property.type == TW_PROPERTY_STRING || property.type == TW_PROPERTY_FILE;
    return text ? in_quotes(tmx_value(property)) : tmx_value(property);
}

// One line for one object, built from left to right. The shape, layer and place are there for
// every object, while the other parts appear only where they differ from the plain case, so a
// missing part means no name, no class, no turn and so on.
std::string object_line(const std::uint8_t* bytes, std::size_t size, const tw_object& object)
{
    std::string line = "object " + std::to_string(object.id) + ": " + tw_shape_name(object.shape);
    if (object.name.length)
        line += " " + in_quotes(objects_text(object.name));
    if (object.class_name.length)
        line += " class " + in_quotes(objects_text(object.class_name));
    line += " in " + in_quotes(objects_text(object.layer)) + " at " + real_text(object.x) + ", " + real_text(object.y);
    // One side that is not 0 is enough to show both: a width of 5 and a height of 0 read " size 5
    // x 0".
    if (object.width != 0 || object.height != 0)
        line += " size " + real_text(object.width) + " x " + real_text(object.height);
    if (object.rotation != 0)
        line += " rotated " + real_text(object.rotation);
    if (object.cell != TW_NO_CELL)
        line += " cell " + std::to_string(object.cell);
    if (!flips_text(object.flags).empty())
        line += " flipped " + flips_text(object.flags);
    // Told the other way round from the flag: the bit says visible, and only its absence is worth
    // a word.
    if (!(object.flags & TW_OBJECT_VISIBLE))
        line += " hidden";
    if (object.template_file.length)
        line += " template " + in_quotes(objects_text(object.template_file));
    // Chosen by shape and not by length, so a text object with an empty text still shows its empty
    // quotes.
    if (object.shape == TW_SHAPE_TEXT)
        line += " text " + in_quotes(objects_text(object.text));
    // The word "points" comes before the first pair only, and an object without points adds
    // nothing: two points read " points 0,0 16,8".
    for (std::size_t i = 0; i < object.point_count; ++i) {
        double x = 0;
        double y = 0;
        tw_object_point(bytes, size, &object, i, &x, &y);
        line += (i == 0 ? " points " : " ") + real_text(x) + "," + real_text(y);
    }
    return line;
}

// The map size and the counts are read through the pointer alone, with no size passed, so the
// bytes must have passed objects_problem before they come here. The same holds for the other
// functions that walk the objects.
void print_listing(const std::string& file, const std::string& bytes)
{
    const std::uint8_t* data = data_of(bytes);
    std::printf("%s: objects file, version %u\n", file.c_str(), TW_OBJECTS_VERSION);
    std::printf("Map: %lu x %lu pixels\n", tw_objects_map_width(data), tw_objects_map_height(data));
    std::printf("Objects: %zu, properties %zu, points %zu, string bytes %zu\n", tw_objects_count(data),
                tw_objects_property_count(data), tw_objects_point_count(data), tw_objects_string_bytes(data));
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        tw_object_at(data, bytes.size(), i, &object);
        std::printf("%s\n", object_line(data, bytes.size(), object).c_str());
        // Properties are numbered within their object, from 0 to its own count, and the reader
        // finds them through the object record; so the record must be filled by tw_object_at
        // first.
        for (std::size_t p = 0; p < object.property_count; ++p) {
            tw_property property;
            tw_object_property(data, bytes.size(), &object, p, &property);
            std::printf("  %s %s %s\n", in_quotes(objects_text(property.name)).c_str(),
                        tw_property_type_name(property.type), value_text(property).c_str());
        }
    }
}

// Unlike tmx_value, this keeps JSON's own types: a number stays a number and a bool becomes true
// or false without quotes. A colour is the exception, written as its "#" text. A float that is not
// finite is written by the library as null.
nlohmann::ordered_json property_json(const tw_property& property)
{
    nlohmann::ordered_json json;
    json["name"] = objects_text(property.name);
    json["type"] = tw_property_type_name(property.type);
    switch (property.type) {
    case TW_PROPERTY_STRING:
    case TW_PROPERTY_FILE: json["value"] = objects_text(property.string); break;
    case TW_PROPERTY_FLOAT: json["value"] = property.number; break;
    case TW_PROPERTY_BOOL: json["value"] = property.integer != 0; break;
    case TW_PROPERTY_COLOR: json["value"] = colour_text(property.integer); break;
    default: json["value"] = property.integer;
    }
    return json;
}

// Every key is written for every object, even where its value is empty or 0, so a reader of the
// document need not test for missing keys. The ordered type keeps the keys in the order they are
// set here.
nlohmann::ordered_json object_json(const std::uint8_t* bytes, std::size_t size, const tw_object& object)
{
    nlohmann::ordered_json json;
    json["id"] = object.id;
    json["layer"] = objects_text(object.layer);
    json["name"] = objects_text(object.name);
    json["class"] = objects_text(object.class_name);
    json["shape"] = tw_shape_name(object.shape);
    json["x"] = object.x;
    json["y"] = object.y;
    json["width"] = object.width;
    json["height"] = object.height;
    json["rotation"] = object.rotation;
    json["visible"] = (object.flags & TW_OBJECT_VISIBLE) != 0;
    // A default-made JSON value is null, so an object without a cell gets null instead of the
    // TW_NO_CELL number, which could be mistaken for a real cell.
    json["cell"] = object.cell == TW_NO_CELL ? nlohmann::ordered_json() : nlohmann::ordered_json(object.cell);
    // A list whose members are all pairs starting with a string becomes a JSON object, here one
    // with three bool members.
    json["flips"] = {{"horizontal", (object.flags & TW_OBJECT_FLIP_H) != 0},
                     {"vertical", (object.flags & TW_OBJECT_FLIP_V) != 0},
                     {"diagonal", (object.flags & TW_OBJECT_FLIP_D) != 0}};
    json["template"] = objects_text(object.template_file);
    json["text"] = objects_text(object.text);
    // Set to an empty array before the loop, so that an object without points is written with []
    // and not with null; the properties below are treated alike.
    json["points"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < object.point_count; ++i) {
        double x = 0;
        double y = 0;
        tw_object_point(bytes, size, &object, i, &x, &y);
        // Two numbers in braces become one array, so each point is a pair [x, y] within the list.
        json["points"].push_back({x, y});
    }
    json["properties"] = nlohmann::ordered_json::array();
    for (std::size_t p = 0; p < object.property_count; ++p) {
        tw_property property;
        tw_object_property(bytes, size, &object, p, &property);
        json["properties"].push_back(property_json(property));
    }
    return json;
}

void print_json(const std::string& file, const std::string& bytes)
{
    const std::uint8_t* data = data_of(bytes);
    nlohmann::ordered_json json;
    json["file"] = file;
    json["format"] = "objects";
    json["version"] = TW_OBJECTS_VERSION;
    json["map_width"] = tw_objects_map_width(data);
    json["map_height"] = tw_objects_map_height(data);
    json["objects"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        tw_object_at(data, bytes.size(), i, &object);
        json["objects"].push_back(object_json(data, bytes.size(), object));
    }
    // Text that is no UTF-8 is written with the replacement character, not refused.
    const std::string text = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The library escapes control characters, a zero byte among them, so nothing in the text can
    // end the %s early.
    std::printf("%s\n", text.c_str());
}
}  // namespace

// The length decides where the text ends, not a closing zero, and the result is a copy that no
// longer depends on the file's bytes.
std::string objects_text(const tw_string& string) { return std::string(string.text, string.length); }

bool starts_objects_file(ByteSource& input)
{
    // Fewer than 4 bytes give false before the comparison, so it cannot read past what is there.
    // `input.next` is not moved, so whoever reads the input afterwards still gets the magic as its
    // first bytes.
    return make_available(input, 4) && std::memcmp(input.next, TW_OBJECTS_MAGIC, 4) == 0;
}

bool read_objects_input(ByteSource& input, const std::string& file, std::string& bytes)
{
    // The limit passed is one byte above the largest file, so that a file of exactly the largest
    // size can be told from a longer one: the extra byte arrives only for the longer one, and the
    // size test then turns it down.
    if (read_whole_input(input, kLargestObjectsFile + 1, bytes) && bytes.size() <= kLargestObjectsFile)
        return true;
    // `input.failed` separates a read error from an input that is too long; both end with the same
    // status.
    unix_error(kStatusFailed, file + (input.failed ? " failed while being read" : " is larger than any objects file"));
    return false;
}

// Opens, reads and checks in that order, each step ending the call with its own message. When only
// the last check fails, `bytes` already holds the file's content, so a caller must go by the
// result and not by whether `bytes` is empty.
bool read_objects_file(const std::string& name, std::string& bytes)
{
    InputFile file;
    if (!file.open(name)) {
        unix_error(kStatusFailed, with_reason("cannot open " + name, file.failure_reason()));
        return false;
    }
    FileSource source;
    start_file_source(source, file);
    if (!read_objects_input(source.bytes, name, bytes))
        return false;
    const std::string problem = objects_problem(bytes);
    if (!problem.empty())
        unix_error(kStatusFailed, name + " " + problem);
    return problem.empty();
}

std::string objects_problem(const std::string& bytes)
{
    const enum tw_status status = tw_objects_check(data_of(bytes), bytes.size());
    // Worded as the end of a sentence, because the caller puts the file's name in front of it.
    return status == TW_OK ? std::string() : std::string("is no whole objects file: ") + tw_status_name(status);
}

void print_objects(const std::string& file, const std::string& bytes, bool json)
{
    if (json)
        print_json(file, bytes);
    else
        print_listing(file, bytes);
}

namespace {
// Copies all that the record itself can tell. The gid is left alone, since it needs the map's
// tilesets: object_layers_of sets it afterwards for tile objects.
TiledObject tiled_object(const std::uint8_t* data, std::size_t size, const tw_object& object)
{
    TiledObject tiled;
    tiled.id = static_cast<long>(object.id);
    tiled.name = objects_text(object.name);
    tiled.class_name = objects_text(object.class_name);
    tiled.template_file = objects_text(object.template_file);
    tiled.text = objects_text(object.text);
    // A plain cast, so the enumerators of ObjectShape must keep the same numbers as the reader
    // header's shapes; a new shape has to be added to both with one value.
    tiled.shape = static_cast<ObjectShape>(object.shape);
    tiled.visible = (object.flags & TW_OBJECT_VISIBLE) != 0;
    tiled.x = object.x;
    tiled.y = object.y;
    tiled.width = object.width;
    tiled.height = object.height;
    tiled.rotation = object.rotation;
    for (std::size_t i = 0; i < object.point_count; ++i) {
        std::pair<double, double> point;
        tw_object_point(data, size, &object, i, &point.first, &point.second);
        tiled.points.push_back(point);
    }
    for (std::size_t p = 0; p < object.property_count; ++p) {
        tw_property property;
        tw_object_property(data, size, &object, p, &property);
        tiled.properties.push_back(
            {objects_text(property.name), tw_property_type_name(property.type), "", tmx_value(property)});
    }
    return tiled;
}

// The file's flip bits are translated one by one because a gid keeps its flips in bits of its own;
// the result is meant to be joined to a gid with "or".
std::uint32_t flip_flags(unsigned flags)
{
    std::uint32_t gid = 0;
    if (flags & TW_OBJECT_FLIP_H)
        gid |= kGidFlagOf[kFlipHorizontal];
    if (flags & TW_OBJECT_FLIP_V)
        gid |= kGidFlagOf[kFlipVertical];
    if (flags & TW_OBJECT_FLIP_D)
        gid |= kGidFlagOf[kFlipDiagonal];
    return gid;
}
}  // namespace

bool object_layers_of(const std::string& bytes, const std::function<std::uint32_t(unsigned)>& gid_of,
                      std::vector<TiledObjectLayer>& layers, std::string& problem)
{
    const std::uint8_t* data = data_of(bytes);
    // Maps a layer's path to its index in `layers`. An index stays right when the vector grows and
    // moves its members, which a pointer or reference would not.
    std::map<std::string, std::size_t> by_path;
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        tw_object_at(data, bytes.size(), i, &object);
        TiledObject tiled = tiled_object(data, bytes.size(), object);
        if (tiled.shape == ObjectShape::tile) {
            const std::uint32_t gid = gid_of(object.cell);
            // Returning here leaves the layers gathered so far in `layers`, so the caller has to
            // drop them when the result is false.
            if (gid == 0) {
                problem = "the tile object " + std::to_string(object.id) + " is the cell " +
                          std::to_string(object.cell) + ", which the map's tilesets do not hold";
                return false;
            }
            tiled.gid = gid | flip_flags(object.flags);
        }
        // emplace changes nothing when the path is already known and hands back the old entry. For
        // objects in the layers a, b, a the indexes are 0, 1 and again 0, and `layers` grows only
        // on the first two; an object of a layer met before joins it behind the earlier ones.
        const auto [at, fresh] = by_path.emplace(objects_text(object.layer), layers.size());
        if (fresh) {
            layers.emplace_back();
            layers.back().name = at->first;
        }
        layers[at->second].objects.push_back(std::move(tiled));
    }
    return true;
}

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kEllipseSegments = 32;
constexpr double kPointArm = 3;  // picture pixels each side of a point

// The outline of an object in its own frame (before rotation): closed or
// not.
std::vector<std::pair<double, double>> outline_of(const std::uint8_t* data, std::size_t size, const tw_object& object,
                                                  bool& closed)
{
    closed = true;
    const double w = object.width;
    const double h = object.height;
    switch (object.shape) {
    // y grows downwards, so -h lifts the box above the object's place: a tile of 16 x 16 spans y
    // from -16 to 0, while the rectangle of the last case spans 0 to 16.
    case TW_SHAPE_TILE: return {{0, -h}, {w, -h}, {w, 0}, {0, 0}};
    case TW_SHAPE_ELLIPSE: {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < kEllipseSegments; ++i) {
            // The steps are 11.25 degrees each, beginning at the right: i = 0 gives (w, h / 2) and
            // i = 8, a quarter round, gives (w / 2, h). The last step stops short of the full
            // circle, as the closing segment leads back to the first point.
            const double angle = 2 * kPi * i / kEllipseSegments;
            points.emplace_back(w / 2 + w / 2 * std::cos(angle), h / 2 + h / 2 * std::sin(angle));
        }
        return points;
    }
    case TW_SHAPE_POLYGON:
    case TW_SHAPE_POLYLINE: {
        // Both shapes store their points alike; only a polygon is joined from its last point to
        // its first.
        closed = object.shape == TW_SHAPE_POLYGON;
        std::vector<std::pair<double, double>> points(object.point_count);
        for (std::size_t i = 0; i < object.point_count; ++i)
            tw_object_point(data, size, &object, i, &points[i].first, &points[i].second);
        return points;
    }
    // Every other shape is its box, text objects included. Points do not get here, as
    // object_drawing deals with them before it asks for an outline.
    default: return {{0, 0}, {w, 0}, {w, h}, {0, h}};
    }
}

// Widens the label by whole steps so that ids of a like size get labels of one width: 255 takes 2
// digits, 256 takes 4 and 65536 takes 8.
unsigned label_digits(unsigned long id) { return id < 0x100 ? 2 : id < 0x10000 ? 4 : 8; }

// Whether one of an object's numbers (place, size, rotation, points) is
// one no picture can place, `bad` the first: what mapimport refuses and
// --check finds.
bool has_unusable_number(const std::uint8_t* data, std::size_t size, const tw_object& object, double& bad)
{
    // The object's own five numbers are looked at before its points, which settles which one is
    // reported when several are unusable. `bad` is written only when the result is true.
    const double own[] = {object.x, object.y, object.width, object.height, object.rotation};
    if (const double* found = unusable_object_number(own, std::size(own))) {
        bad = *found;
        return true;
    }
    for (std::size_t i = 0; i < object.point_count; ++i) {
        double xy[2] = {0, 0};
        tw_object_point(data, size, &object, i, &xy[0], &xy[1]);
        if (const double* found = unusable_object_number(xy, 2)) {
            bad = *found;
            return true;
        }
    }
    return false;
}
}  // namespace

ObjectDrawing object_drawing(const std::string& bytes, double scale_x, double scale_y)
{
    const std::uint8_t* data = data_of(bytes);
    ObjectDrawing drawing;
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        tw_object_at(data, bytes.size(), i, &object);
        double bad = 0;
        // Tested before anything is computed from the numbers, since the label below turns the
        // place into a long, and that conversion is undefined for a value the type cannot hold.
        if (has_unusable_number(data, bytes.size(), object, bad))
            continue;  // no place in a picture; --check tells it
        // The remainder keeps the index within the palette, so ids that lie kPaletteTiles apart
        // share a colour.
        const std::array<std::uint8_t, 4> colour = palette_colour(object.id % kPaletteTiles);
        const double x = object.x * scale_x;
        const double y = object.y * scale_y;
        // floor rounds towards minus infinity where a cast alone would round towards 0, so a place
        // just left of the picture stays left: -0.5 becomes -1 and the label starts at 1. The
        // label is added before the point's early exit, so points get theirs too.
        drawing.labels.push_back({static_cast<long>(std::floor(x)) + 2, static_cast<long>(std::floor(y)) + 2,
                                  static_cast<unsigned>(object.id), label_digits(object.id), colour});
        if (object.shape == TW_SHAPE_POINT) {
            drawing.segments.push_back({x - kPointArm, y, x + kPointArm, y, colour});
            drawing.segments.push_back({x, y - kPointArm, x, y + kPointArm, colour});
            continue;
        }
        bool closed = true;
        const auto points = outline_of(data, bytes.size(), object, closed);
        const double turn = object.rotation * kPi / 180;
        // Turns a point about the object's place first and scales it afterwards; the other order
        // would skew the outline when the two scales differ. With a rotation of 90, the corner
        // (10, 0) becomes (0, 10), so a positive angle turns clockwise in the picture, and only
        // then does scale_y apply.
        const auto placed = [&](const std::pair<double, double>& point) {
            return std::pair<double, double>{
                x + (point.first * std::cos(turn) - point.second * std::sin(turn)) * scale_x,
                y + (point.first * std::sin(turn) + point.second * std::cos(turn)) * scale_y};
        };
        // Counts segments, not points: 4 closed points give 4 segments, the last leading from 3
        // back to 0 through the remainder, while 4 open ones give 3. Adding 1 to p, rather than
        // taking 1 from the size, keeps an outline without points from wrapping round below 0.
        for (std::size_t p = 0; p + 1 < points.size() + (closed ? 1 : 0); ++p) {
            const auto from = placed(points[p]);
            const auto to = placed(points[(p + 1) % points.size()]);
            drawing.segments.push_back({from.first, from.second, to.first, to.second, colour});
        }
    }
    return drawing;
}

std::vector<std::string> objects_findings(const std::string& bytes, const std::vector<std::string>* project_classes)
{
    const std::uint8_t* data = data_of(bytes);
    // All ids are gathered in a pass of their own before any property is looked at, because a
    // reference may point to an object that comes later in the file.
    std::unordered_set<unsigned long> ids;
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        tw_object_at(data, bytes.size(), i, &object);
        ids.insert(object.id);
    }
    const double width = static_cast<double>(tw_objects_map_width(data));
    const double height = static_cast<double>(tw_objects_map_height(data));
    std::vector<std::string> findings;
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        tw_object_at(data, bytes.size(), i, &object);
        const std::string named = ": the object " + std::to_string(object.id) +
                                  (object.name.length ? " " + in_quotes(objects_text(object.name)) : std::string());
        double bad = 0;
        // Has to come before the place test: comparisons with a NaN are false, so such an object
        // would otherwise count as lying inside the map. An object gets one of the two findings at
        // most.
        if (has_unusable_number(data, bytes.size(), object, bad))
            findings.push_back(named + " has the number " + real_text(bad) +
                               " as its place, size, rotation or a point, which no picture can place");
        else if (object.x < 0 || object.y < 0 || object.x > width || object.y > height)
            findings.push_back(named + " at " + real_text(object.x) + ", " + real_text(object.y) +
                               " is outside the map of " + real_text(width) + " x " + real_text(height) + " pixels");
        // A null `project_classes` leaves this check out, and an object without a class is not
        // reported.
        if (project_classes && object.class_name.length &&
            std::find(project_classes->begin(), project_classes->end(), objects_text(object.class_name)) ==
                project_classes->end())
            findings.push_back(named + " is of the class " + in_quotes(objects_text(object.class_name)) +
                               ", which the project does not have");
        for (std::size_t p = 0; p < object.property_count; ++p) {
            tw_property property;
            tw_object_property(data, bytes.size(), &object, p, &property);
            // 0 stands for a reference that is not set, so it is passed over instead of being
            // looked up.
            if (property.type == TW_PROPERTY_OBJECT && property.integer != 0 &&
                !ids.count(static_cast<unsigned long>(property.integer)))
                findings.push_back(named + ": the property " + in_quotes(objects_text(property.name)) +
                                   " refers to the object " + std::to_string(property.integer) +
                                   ", which the file does not hold");
        }
    }
    return findings;
}
