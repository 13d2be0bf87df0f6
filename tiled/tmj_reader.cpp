// TMJ and TSJ, key by key.
#include "tiled/tmj_reader.h"

#include "frame/quoted_text.h"
#include "tiled/json_bounded.h"
#include "tiled/layer_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>

namespace {
using nlohmann::json;

// The line given to TiledError is 0, because a parsed JSON value does not carry its place in the
// text; parsed(), which has the byte position of a syntax error, names a line instead. Being
// noreturn, it lets a check stand alone: the code after it may rely on what was checked.
[[noreturn]] void fail(const std::string& file, const std::string& what) { throw TiledError(file, 0, what); }

// Deep enough for groups nested kDeepestGroups levels (an object and an
// array each) and a property value's own nesting; the bound keeps every
// walk of the document, dump() among them, off a deep stack.
constexpr int kDeepestJson = 2 * kDeepestGroups + 16;

// Turns nlohmann's exceptions from the parse into TiledError, so that callers meet one kind of
// failure. The document comes back by value and the caller must keep it alive while reading, since
// the functions below hold references and pointers into it.
json parsed(std::string_view bytes, const std::string& file_name)
{
    // The order of the handlers matters: parse_error derives from json::exception, so the general
    // handler placed first would take syntax errors as well and their line would be lost.
    try {
        return parse_bounded_json(bytes, {kDeepestJson}, file_name,
                                  "JSON nested more than " + std::to_string(kDeepestJson) + " deep");
    } catch (const json::parse_error& error) {
        // nlohmann counts this byte from 1 and gives 0 where it has no position, while the offset
        // wanted here starts at 0: byte 42 becomes offset 41. Without the test, 0 - 1 would wrap
        // round to the largest size_t.
        const std::size_t at = error.byte > 0 ? error.byte - 1 : 0;
        throw TiledError(file_name, line_at(bytes, at), "not well-formed JSON: " + std::string(error.what()));
    } catch (const json::exception& error) {  // a number too large for any type, say
        throw TiledError(file_name, 0, "JSON that cannot be read: " + std::string(error.what()));
    }
}

// A whole number member; `fallback` when it is absent. A boolean is no
// number, and one past 32 bits is refused, not wrapped.
long number_member(const json& object, const char* key, long fallback, const std::string& file)
{
    const auto found = object.find(key);
    if (found == object.end())
        return fallback;
    // is_number_integer is true for signed and unsigned values alike, but not for a number written
    // with a fraction: 16 passes, while 16.0 is parsed as a float and refused.
    if (!found->is_number_integer())
        fail(file, std::string("\"") + key + "\" is not a whole number: " + found->dump());
    // The range of a 32-bit long, the same on every platform.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kSmallest = std::numeric_limits<std::int32_t>::min();
    // An unsigned value has to be compared as unsigned first: 18446744073709551615 read as int64_t
    // would be -1 and slip under the upper bound. With this test 3000000000 is refused too, being
    // above 2147483647.
    if (found->is_number_unsigned() ? found->get<std::uint64_t>() > static_cast<std::uint64_t>(kLargest)
                                    : found->get<std::int64_t>() > kLargest)
        fail(file, std::string("\"") + key + "\" is " + found->dump() + ", past " + std::to_string(kLargest));
    // Past the upper bound test an unsigned value is known to fit int64_t, so one signed
    // comparison now serves both kinds. It refuses -2147483649, and the cast to long below loses
    // nothing even where long has 32 bits.
    if (found->get<std::int64_t>() < kSmallest)
        fail(file, std::string("\"") + key + "\" is " + found->dump() + ", below " + std::to_string(kSmallest));
    return static_cast<long>(found->get<std::int64_t>());
}

// A number member, whole or not; `fallback` when it is absent.
double real_member(const json& object, const char* key, double fallback, const std::string& file)
{
    const auto found = object.find(key);
    if (found == object.end())
        return fallback;
    // The type is tested before the value is fetched: get<double>() on a string or an object would
    // throw nlohmann's own type error, which would reach the caller instead of a TiledError naming
    // the file and the key.
    if (!found->is_number() || !std::isfinite(found->get<double>()))
        fail(file, std::string("\"") + key + "\" is not a number: " + found->dump());
    return found->get<double>();
}

// A true or false member (a whole number, as older maps write it, too).
bool flag_member(const json& object, const char* key, const std::string& file)
{
    const auto found = object.find(key);
    // Whatever is not a boolean falls through to number_member, which settles the rest: an absent
    // key gives 0 and so false, 1 gives true, and a string is refused.
    if (found != object.end() && found->is_boolean())
        return found->get<bool>();
    return number_member(object, key, 0, file) != 0;
}

// An absent key and an empty string both come back as "", so a caller that must tell them apart
// asks contains() first, as map_from does for the orientation and object_from for the keys it
// records in `wrote`.
std::string text_member(const json& object, const char* key, const std::string& file)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::string();
    if (!found->is_string())
        fail(file, std::string("\"") + key + "\" is not a string");
    return found->get<std::string>();
}

// A property's value as text, as TMX would hold it.
std::string value_text(const json& value)
{
    // A string is taken as it is, because dump() would put quotes round it and escape what is
    // inside. The text dump() gives suits the rest: 3 becomes "3", null becomes "null", and an
    // array or an object becomes its JSON text.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    return value.dump();
}

// The properties under `key` as Tiled writes them since 1.2, an array of
// {name, type, value}; or null where there are none. The form before 1.2,
// an object of names and values with their types beside it in
// `types_key` (a string where none is given), is made into that array in
// `made`, in the order of the names, as Tiled reads it.
const json* property_list(const json& object, const char* key, const char* types_key, const std::string& file,
                          json& made)
{
    const auto found = object.find(key);
    if (found == object.end())
        return nullptr;
    // The pointer leads either into `object` or to `made`, so both must outlive its use. That is
    // why the callers declare `made` beside the call and why this form costs no copy.
    if (found->is_array())
        return &*found;
    if (!found->is_object())
        fail(file, "\"" + std::string(key) + "\" is neither an array nor an object");
    const auto types = object.find(types_key);
    made = json::array();
    for (const auto& [name, value] : found->items()) {
        // The types are optional at each step: no types object, no entry for this name, or an
        // entry that is not a string all leave the property a "string". The contains() test must
        // precede the [] on a const value, which nlohmann does not define for a missing key.
        const bool typed =
            types != object.end() && types->is_object() && types->contains(name) && (*types)[name].is_string();
        // Each inner pair starts with a string, so nlohmann builds an object from the braces, not
        // an array of arrays. An old {"hp": 5} with the types {"hp": "int"} becomes {"name": "hp",
        // "type": "int", "value": 5}.
        made.push_back({{"name", name}, {"type", typed ? (*types)[name] : json("string")}, {"value", value}});
    }
    return &made;
}

// Reads the array form that property_list hands out, whichever form the file had. Where a name
// occurs twice the later value replaces the earlier one.
std::map<std::string, std::string> properties_in(const json& list, const std::string& file)
{
    std::map<std::string, std::string> properties;
    for (const json& property : list) {
        // This test is what allows the const [] below, and property_types_of walks the same list
        // later without testing again; both need elements that are objects with a name.
        if (!property.is_object() || !property.contains("name") || !property.contains("value"))
            fail(file, "a property without a name or a value");
        properties[value_text(property["name"])] = value_text(property["value"]);
    }
    return properties;
}

// An object without properties gives an empty map, not an error. `made` has to live in this
// function, as `list` may point at it until properties_in has copied the values out.
std::map<std::string, std::string> properties_of(const json& object, const std::string& file)
{
    json made;
    const json* list = property_list(object, "properties", "propertytypes", file, made);
    return list ? properties_in(*list, file) : std::map<std::string, std::string>();
}

// Each property's type; properties_of has checked them.
std::map<std::string, std::string> property_types_of(const json& list)
{
    std::map<std::string, std::string> types;
    for (const json& property : list) {
        const auto type = property.find("type");
        types[value_text(property["name"])] = type != property.end() ? value_text(*type) : "string";
    }
    return types;
}

// The image an object names, if any; `trans_key` is where its colour key is.
void add_image(const json& object, const char* trans_key, const std::string& file, TiledTileset& tileset,
               long tile = -1)
{
    // An absent and an empty "image" both mean that there is none, and then nothing is added. A
    // tileset made of single images thus passes here once for itself without effect, then once for
    // each tile.
    const std::string source = text_member(object, "image", file);
    if (source.empty())
        return;
    // An empty `trans_key` marks a tile's own image and skips the lookup, so that no key named ""
    // is asked for. A colour written "#ff00ff" is kept as "ff00ff", the same form as in the TMX
    // reader.
    std::string trans = *trans_key ? text_member(object, trans_key, file) : std::string();
    if (!trans.empty() && trans[0] == '#')
        trans.erase(0, 1);
    const bool own = *trans_key != '\0';  // a tile's image has no size keys
    tileset.images.push_back({source, trans, own ? number_member(object, "imagewidth", 0, file) : 0,
                              own ? number_member(object, "imageheight", 0, file) : 0, tile});
}

// The two maps are filled together, so a tile with an entry in one has an entry in the other,
// under the same names. properties_in goes first because it checks the elements that
// property_types_of then takes for granted.
void add_tile_properties(TiledTileset& tileset, std::uint32_t id, const json& list, const std::string& file)
{
    auto properties = properties_in(list, file);
    // A tile with an empty list gets no entry at all, so finding an id in tile_properties means
    // that the tile has at least one property.
    if (properties.empty())
        return;
    tileset.tile_properties[id] = std::move(properties);
    tileset.tile_property_types[id] = property_types_of(list);
}

// A tileset before Tiled 1.2: its tiles' properties by id in
// "tileproperties", their types in "tilepropertytypes".
void read_old_tile_properties(const json& object, const std::string& file, TiledTileset& tileset)
{
    const auto found = object.find("tileproperties");
    if (found == object.end() || !found->is_object())
        return;
    const auto types = object.find("tilepropertytypes");
    for (const auto& [key, values] : found->items()) {
        std::uint32_t id = 0;
        const auto read = std::from_chars(key.data(), key.data() + key.size(), id);
        // from_chars into an unsigned takes no sign or leading space and stops at the first
        // character that is no digit, so the end has to be compared too: "12" is read whole, "12a"
        // stops after 12 and is refused, and a number past 32 bits sets the error code.
        if (key.empty() || read.ec != std::errc() || read.ptr != key.data() + key.size())
            fail(file, "a tile property id that is no number: " + key);
        // The old form keeps values and types in two objects keyed by tile id. Putting this tile's
        // pair into one object under the usual names lets property_list do the conversion here as
        // it does elsewhere.
        json holder = {{"properties", values}};
        if (types != object.end() && types->is_object() && types->contains(key))
            holder["propertytypes"] = (*types)[key];
        json made;
        if (const json* list = property_list(holder, "properties", "propertytypes", file, made))
            add_tile_properties(tileset, id, *list, file);
    }
}

// Serves both a tileset embedded in a map and a TSJ file's root. It leaves first_gid alone, since
// that belongs to the map's reference and is set by read_tileset_reference.
TiledTileset tileset_from(const json& object, const std::string& file)
{
    if (!object.is_object())
        fail(file, "a tileset that is not an object");
    TiledTileset tileset;
    tileset.name = text_member(object, "name", file);
    const long count = number_member(object, "tilecount", 0, file);
    // Must come before the cast to unsigned below, which would turn -1 into 4294967295 tiles.
    if (count < 0)
        fail(file, "a negative tilecount");
    tileset.tile_count = static_cast<std::uint32_t>(count);
    tileset.tile_width = number_member(object, "tilewidth", 0, file);
    tileset.tile_height = number_member(object, "tileheight", 0, file);
    tileset.spacing = number_member(object, "spacing", 0, file);
    tileset.margin = number_member(object, "margin", 0, file);
    tileset.columns = number_member(object, "columns", 0, file);
    const auto offset = object.find("tileoffset");
    if (offset != object.end() && offset->is_object()) {
        tileset.offset_x = number_member(*offset, "x", 0, file);
        tileset.offset_y = number_member(*offset, "y", 0, file);
    }
    add_image(object, "transparentcolor", file, tileset);
    const auto tiles = object.find("tiles");
    if (tiles != object.end() && tiles->is_array()) {
        for (const json& tile : *tiles) {
            if (!tile.is_object())
                fail(file, "a tile that is not an object");
            tileset.animated_tiles += tile.contains("animation") ? 1 : 0;
            // The fallback of -1 makes a missing id fail the same range test as a negative one, so
            // a tile cannot pass for tile 0 by leaving its id out.
            const long id = number_member(tile, "id", -1, file);
            if (id < 0 || id > static_cast<long>(kGidFlipBits >> 4))
                fail(file, "a tile without a valid id");
            add_image(tile, "", file, tileset, id);
            json made;
            if (const json* list = property_list(tile, "properties", "propertytypes", file, made))
                add_tile_properties(tileset, static_cast<std::uint32_t>(id), *list, file);
        }
    }
    // Comes after the "tiles" array: for an id that has properties in both places the old form's
    // set replaces the other whole, the two are not merged.
    read_old_tile_properties(object, file, tileset);
    // Kept last, when the images of the tileset and of its tiles have all been added.
    index_image_collection(tileset);
    return tileset;
}

void read_tileset_reference(const json& object, const std::string& file, const TilesetLoader& load, TiledMap& map)
{
    if (!object.is_object())
        fail(file, "a tileset that is not an object");
    const long first_gid = number_member(object, "firstgid", -1, file);
    // The missing key's fallback of -1 fails here along with 0. Gid 0 is thus never a tileset's
    // first; an absent tile can be written as 0.
    if (first_gid < 1 || first_gid >= static_cast<long>(kGidFlipBits >> 4))
        fail(file, "a tileset without a valid firstgid");
    TiledTileset tileset;
    const std::string source = text_member(object, "source", file);
    if (!source.empty()) {
        tileset = load_external_tileset(source, load, file, 0);
    } else {
        tileset = tileset_from(object, file);
    }
    // Set after the tileset is read, because both branches assign the whole struct and would wipe
    // a first_gid stored earlier.
    tileset.first_gid = static_cast<std::uint32_t>(first_gid);
    map.tilesets.push_back(std::move(tileset));
}

// The JSON type of `data` alone decides how it is read: a string goes to the base64 decoder, an
// array is taken number by number. `layer` is passed for its "compression" key, which chunks do
// not repeat.
std::vector<std::uint32_t> gids_of(const json& data, const json& layer, std::size_t count, const std::string& file)
{
    const DataPlace place{file, 0};
    if (data.is_string())
        return gids_from_base64(data.get<std::string>(), text_member(layer, "compression", file), count, place);
    if (!data.is_array())
        fail(file, "layer data that is neither an array nor a base64 string");
    // Tested before reserve(), so the memory asked for is bounded by the elements really present
    // and not by the size the layer claims.
    if (data.size() != count)
        fail(file, "the layer data holds " + std::to_string(data.size()) + " tiles where the layer has " +
                       std::to_string(count));
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    for (const json& gid : data) {
        // nlohmann stores a number written without a minus sign or a fraction as unsigned, so this
        // one test keeps out -1, 1.5 and strings. The flip bits take the top of the 32 bits, hence
        // the full range up to 4294967295.
        if (gid.is_number_unsigned() && gid.get<std::uint64_t>() <= 0xFFFFFFFFu)
            gids.push_back(static_cast<std::uint32_t>(gid.get<std::uint64_t>()));
        else
            fail(file, "a gid that is not a number from 0 to 4294967295: " + gid.dump());
    }
    return gids;
}

// An infinite map's layer: its "chunks", read as the box of its tiles.
void read_chunk_objects(const json& chunks, const json& layer_object, const std::string& file, TiledLayer& layer)
{
    if (!chunks.is_array())
        fail(file, "\"chunks\" is not an array");
    // All boxes are collected before anything is decoded, so that read_chunks has every chunk's
    // place and size at hand. boxes[i] must keep the index of chunks[i], as the decoder looks up
    // both by the same number.
    std::vector<ChunkBox> boxes;
    for (const json& chunk : chunks) {
        if (!chunk.is_object() || !chunk.contains("data"))
            fail(file, "a chunk that is not an object with \"data\"");
        boxes.push_back({number_member(chunk, "x", 0, file), number_member(chunk, "y", 0, file),
                         number_member(chunk, "width", 0, file), number_member(chunk, "height", 0, file)});
    }
    // Decodes one chunk when asked for it by index. It captures by reference, so it is good only
    // while this function runs, and `boxes` must not change once it exists.
    const ChunkDecoder decode = [&](std::size_t i) {
        return gids_of(chunks[i]["data"], layer_object, static_cast<std::size_t>(boxes[i].width) * boxes[i].height,
                       file);
    };
    read_chunks(boxes, decode, layer, {file, 0});
}

// Needs the map's width, height and infinite flag, so map_from reads those first. `group` is the
// index of the enclosing group in map.groups, or -1 at the top.
void read_layer(const json& object, const std::string& file, TiledMap& map, int group)
{
    TiledLayer layer;
    layer.name = text_member(object, "name", file);
    layer.group = group;
    layer.width = number_member(object, "width", map.width, file);
    layer.height = number_member(object, "height", map.height, file);
    // Goes before the product below: a negative side cast to size_t would become an enormous
    // count. A side of 65536 still passes, one of 65537 does not.
    if (layer.width < 0 || layer.height < 0 || layer.width > 65536 || layer.height > 65536)
        fail(file, "a layer of " + std::to_string(layer.width) + " by " + std::to_string(layer.height) + " tiles");
    layer.opacity = real_member(object, "opacity", 1, file);
    layer.tint = text_member(object, "tintcolor", file);
    layer.offset_x = real_member(object, "offsetx", 0, file);
    layer.offset_y = real_member(object, "offsety", 0, file);
    layer.parallax_x = real_member(object, "parallaxx", 1, file);
    layer.parallax_y = real_member(object, "parallaxy", 1, file);
    const auto data = object.find("data");
    const auto chunks = object.find("chunks");
    // A layer with a side over kLargestLayerSide is not an error here: it is kept with its name
    // and size, but its gids stay empty and its data is not decoded.
    const bool fits = layer.width <= kLargestLayerSide && layer.height <= kLargestLayerSide;
    if (chunks != object.end() && map.infinite)
        read_chunk_objects(*chunks, object, file, layer);
    else if (data != object.end() && !map.infinite && fits)
        layer.gids = gids_of(*data, object, static_cast<std::size_t>(layer.width) * layer.height, file);
    map.layers.push_back(std::move(layer));
}

// A JSON value's type as a property's, where nothing else tells it: the
// members of a class value carry none.
std::string type_of_value(const json& value)
{
    if (value.is_boolean())
        return "bool";
    // is_number() is true for integers as well, so the integer test has to come first or 3 would
    // be called a float. A null or an array ends up as "string", its value being the JSON text
    // that value_text gives.
    if (value.is_number_integer())
        return "int";
    if (value.is_number())
        return "float";
    return value.is_object() ? "class" : "string";
}

// A class value's members, flattened after the mark of the class.
void class_members_of(const json& value, const std::string& parent, int depth, const std::string& file,
                      TiledProperties& properties, std::size_t& text)
{
    if (depth == kDeepestClassMembers)
        fail(file, "class members nested more than " + std::to_string(kDeepestClassMembers) + " deep");
    // For a property "spawn" with the value {"x": 3} the mark "spawn" is already in the list, and
    // this adds "spawn.x" of type "int" with the value "3". A member that is itself an object adds
    // its own mark and then its members, so a parent always precedes its children.
    for (const auto& [name, member] : value.items()) {
        TiledProperty property;
        property.name = member_path(parent, name);
        property.type = type_of_value(member);
        if (property.type != "class")
            property.value = value_text(member);
        // `text` is a reference to the map's total, handed through all the recursion, so the limit
        // holds for the properties of all objects together and not for each one.
        if (!property_text_fits(text, property))
            fail(file, property_text_past_limit("the objects' properties"));
        const std::string path = property.name;  // the vector grows below
        properties.push_back(std::move(property));
        if (member.is_object())
            class_members_of(member, path, depth + 1, file, properties, text);
    }
}

// Keeps the properties in a list in file order, unlike properties_of, which sorts them by name
// into a map. A property without a value is allowed here and reads as an empty string.
void object_properties_of(const json& object, const std::string& file, TiledProperties& properties, std::size_t& text)
{
    json made;
    const json* list = property_list(object, "properties", "propertytypes", file, made);
    if (!list)
        return;
    for (const json& element : *list) {
        if (!element.is_object() || !element.contains("name"))
            fail(file, "a property without a name");
        TiledProperty property;
        property.name = value_text(element["name"]);
        property.type = element.contains("type") ? value_text(element["type"]) : "string";
        property.property_type = text_member(element, "propertytype", file);
        const auto value = element.find("value");
        if (property.type != "class")
            property.value = value != element.end() ? value_text(*value) : std::string();
        if (!property_text_fits(text, property))
            fail(file, property_text_past_limit("the objects' properties"));
        const std::string path = property.name;  // the vector grows below
        // Taken before the move on the next line, after which the strings in `property` can no
        // longer be relied on.
        const bool is_class = property.type == "class";
        properties.push_back(std::move(property));
        // A class property may leave its value out, or give something that is not an object; then
        // the mark stands alone, with no members after it.
        if (is_class && value != element.end() && value->is_object())
            class_members_of(*value, path, 1, file, properties, text);
    }
}

// Appends to the object's points, while the count belongs to the map, so the bound is shared by
// all the objects read into it.
void read_points(const json& points, const std::string& file, TiledMap& map, TiledObject& object)
{
    if (!points.is_array())
        fail(file, "points that are not an array");
    for (const json& point : points) {
        if (!point.is_object())
            fail(file, "a point that is not an object");
        const std::pair<double, double> at{real_member(point, "x", 0, file), real_member(point, "y", 0, file)};
        // The count goes on past the bound while the points are no longer stored, so point_count
        // can tell that there were too many. The coordinates are read before this line, so a
        // malformed point is refused even when it would not be kept.
        if (++map.point_count <= kLargestPointCount)
            object.points.push_back(at);
    }
}

void read_shape(const json& element, const std::string& file, TiledMap& map, TiledObject& object)
{
    for (const auto& [name, shape] : kObjectShapeKeys) {
        const auto found = element.find(name);
        // A key with the value false counts as absent: {"point": false, "ellipse": true} is an
        // ellipse. The first key of kObjectShapeKeys that is present decides, and the rest are not
        // looked at.
        if (found == element.end() || (found->is_boolean() && !found->get<bool>()))
            continue;
        object.shape = shape;
        object.wrote |= kWroteShape;
        if (shape == ObjectShape::polygon || shape == ObjectShape::polyline)
            read_points(*found, file, map, object);
        if (shape == ObjectShape::text) {
            if (!found->is_object())
                fail(file, "\"text\" is not an object");
            object.text = text_member(*found, "text", file);
        }
        return;
    }
}

// Used for a map's objects and for a template's one object. `wrote` gets a bit for each optional
// key that is really there, so a width written as 0 can be told from one left out, though both
// read as 0.
TiledObject object_from(const json& element, const std::string& file, TiledMap& map)
{
    if (!element.is_object())
        fail(file, "an object that is not an object");
    TiledObject object;
    object.id = number_member(element, "id", 0, file);
    object.template_file = text_member(element, "template", file);
    for (const ObjectTextKey& text : kObjectTextKeys)
        if (element.contains(text.key)) {
            // `field` is a pointer to a member of TiledObject, so one loop fills whichever string
            // the table's row names; a further text key needs a row in the table and no code here.
            object.*text.field = text_member(element, text.key, file);
            object.wrote |= text.wrote;
        }
    object.x = real_member(element, "x", 0, file);
    object.y = real_member(element, "y", 0, file);
    for (const ObjectNumberKey& number : kObjectNumberKeys)
        if (element.contains(number.key)) {
            object.*number.field = real_member(element, number.key, 0, file);
            object.wrote |= number.wrote;
        }
    if (element.contains("visible")) {
        object.visible = flag_member(element, "visible", file);
        object.wrote |= kWroteVisible;
    }
    if (element.contains("gid")) {
        const json& gid = element["gid"];
        if (!gid.is_number_unsigned() || gid.get<std::uint64_t>() > 0xFFFFFFFFu)
            fail(file, "a gid that is not a number from 0 to 4294967295: " + gid.dump());
        object.gid = static_cast<std::uint32_t>(gid.get<std::uint64_t>());
        object.shape = ObjectShape::tile;
        object.wrote |= kWroteGid;
    }
    // Comes after the gid on purpose: an object with a gid is a tile unless a shape key is present
    // too, and then that shape replaces it. The gid and its bit in `wrote` stay as they were.
    read_shape(element, file, map, object);
    object_properties_of(element, file, object.properties, map.property_text);
    return object;
}

void read_object_layer(const json& element, const std::string& file, TiledMap& map, int group)
{
    TiledObjectLayer layer;
    layer.name = text_member(element, "name", file);
    layer.group = group;
    layer.offset_x = real_member(element, "offsetx", 0, file);
    layer.offset_y = real_member(element, "offsety", 0, file);
    const auto objects = element.find("objects");
    if (objects != element.end()) {
        if (!objects->is_array())
            fail(file, "\"objects\" is not an array");
        for (const json& object : *objects)
            if (++map.object_count <= kLargestObjectCount)
                layer.objects.push_back(object_from(object, file, map));
    }
    map.object_layers.push_back(std::move(layer));
}

// A map says "type": "map"; one that early Tiled wrote has no type, and
// Tiled takes it for a map by its "orientation".
bool holds_map(const json& root)
{
    if (!root.is_object())
        return false;
    const auto type = root.find("type");
    // A "type" that is present has the last word: a root with "type": "tileset" is no map even if
    // it had an orientation.
    return type != root.end() ? *type == "map" : root.contains("orientation");
}

// Walks the layers in order and goes into each group where it stands, so the map's lists keep the
// document's order. A layer type not named below is passed over, as is a group without "layers".
void read_layers(const json& layers, const std::string& file, TiledMap& map, int depth, int group)
{
    if (!layers.is_array())
        fail(file, "\"layers\" is not an array");
    for (const json& layer : layers) {
        if (!layer.is_object())
            fail(file, "a layer that is not an object");
        const std::string type = text_member(layer, "type", file);
        if (type == "tilelayer") {
            read_layer(layer, file, map, group);
        } else if (type == "objectgroup") {
            read_object_layer(layer, file, map, group);
        } else if (type == "imagelayer") {
            map.image_layers.push_back(text_member(layer, "name", file));
        } else if (type == "group" && layer.contains("layers") && depth == kDeepestGroups) {
            fail(file, "groups nested more than " + std::to_string(kDeepestGroups) + " deep");
        } else if (type == "group" && layer.contains("layers")) {
            // The offsets are stored as written, not added to the parent's; `group` links to the
            // parent instead. The first group gets index 0 and parent -1, and a group directly
            // inside it index 1 and parent 0.
            map.groups.push_back({text_member(layer, "name", file), group, real_member(layer, "offsetx", 0, file),
                                  real_member(layer, "offsety", 0, file)});
            // The group must be in the list before its layers are read, since its index is taken
            // from the list's size. An index stays good while deeper groups make the vector grow,
            // where a reference would not.
            read_layers(layer["layers"], file, map, depth + 1, static_cast<int>(map.groups.size() - 1));
        }
    }
}
}  // namespace

namespace {
// The order counts: infinite, width and height are read before the layers, which use them to
// choose between chunks and plain data and as the size of a layer that gives none. -1 stands for
// no enclosing group.
TiledMap map_from(const json& root, const std::string& file_name, const TilesetLoader& load_tileset)
{
    TiledMap map;
    map.format = MapFormat::tmj;
    // Asks contains() because text_member gives "" for a missing key, and the default here has to
    // be "orthogonal".
    map.orientation = root.contains("orientation") ? text_member(root, "orientation", file_name) : "orthogonal";
    map.infinite = flag_member(root, "infinite", file_name);
    map.width = number_member(root, "width", 0, file_name);
    map.height = number_member(root, "height", 0, file_name);
    map.tile_width = number_member(root, "tilewidth", 0, file_name);
    map.tile_height = number_member(root, "tileheight", 0, file_name);
    map.properties = properties_of(root, file_name);
    if (root.contains("tilesets")) {
        if (!root["tilesets"].is_array())
            fail(file_name, "\"tilesets\" is not an array");
        for (const json& tileset : root["tilesets"])
            read_tileset_reference(tileset, file_name, load_tileset, map);
    }
    if (root.contains("layers"))
        read_layers(root["layers"], file_name, map, 0, -1);
    return map;
}
}  // namespace

TiledMap read_tmj_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset)
{
    const json root = parsed(bytes, file_name);
    if (!holds_map(root))
        fail(file_name, "a JSON file that is not a map (no \"type\": \"map\", nor an \"orientation\" as older maps "
                        "have)");
    return map_from(root, file_name, load_tileset);
}

TiledTileset read_tsj_tileset(std::string_view bytes, const std::string& file_name)
{
    // The parsed document is a temporary that lives until the full expression ends, which is after
    // tileset_from has copied out all that it keeps.
    return tileset_from(parsed(bytes, file_name), file_name);
}

// Parses once and then chooses. What holds_map does not accept goes to tileset_from, which refuses
// a root that is no object.
MapOrTileset read_tmj_file(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset)
{
    const json root = parsed(bytes, file_name);
    MapOrTileset read;
    read.is_map = holds_map(root);
    if (read.is_map)
        read.map = map_from(root, file_name, load_tileset);
    else
        read.tileset = tileset_from(root, file_name);
    return read;
}

TiledTemplate read_tj_template(std::string_view bytes, const std::string& file_name)
{
    const json root = parsed(bytes, file_name);
    if (!root.is_object() || !root.contains("object") || !root["object"].is_object())
        fail(file_name, "a JSON file without an \"object\": no template");
    TiledTemplate read;
    // object_from needs a map for its running totals of points and property text. This one starts
    // from nothing, so a template is held to the limits by itself, and it is dropped afterwards.
    TiledMap scratch;  // counts the points
    read.object = object_from(root["object"], file_name, scratch);
    const auto tileset = root.find("tileset");
    if (tileset != root.end() && tileset->is_object()) {
        // A negative firstgid is raised to 0 before the cast, which would otherwise wrap it to a
        // huge gid. Without a "tileset" object both tileset fields keep their initial values.
        read.tileset_first_gid =
            static_cast<std::uint32_t>(std::max(0L, number_member(*tileset, "firstgid", 0, file_name)));
        read.tileset_source = text_member(*tileset, "source", file_name);
    }
    return read;
}
