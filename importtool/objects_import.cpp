// From Tiled's objects to records: the layers chosen, each object placed
// and typed, the limits of objects(5) kept, the bytes packed.
#include "importtool/objects_import.h"

#include "frame/quoted_text.h"
#include "importtool/objects_file.h"
#include "tiled/object_templates.h"
#include "tilewright/tilewright.h"

#include <charconv>
#include <cstdlib>
#include <iterator>

namespace {
// Picks object layers by name or group path and returns them in the map's own order, not in the
// order of `names`. A layer asked for twice comes back once, and an empty `names` takes each
// object layer there is. The pointers lead into `map.object_layers`, so the map must outlive them
// unchanged.
std::vector<const TiledObjectLayer*> chosen_layers(const TiledMap& map, const std::vector<std::string>& names)
{
    std::vector<const TiledObjectLayer*> chosen;
    std::vector<bool> taken(map.object_layers.size(), false);
    for (const std::string& name : names) {
        // The layer count stands for "not found". Both loops stop at the first hit, so of two
        // layers with the same name the earlier one is taken.
        std::size_t found = map.object_layers.size();
        for (std::size_t i = 0; i < map.object_layers.size() && found == map.object_layers.size(); ++i)
            if (map.object_layers[i].name == name)
                found = i;
        // Paths are tried after names have failed, so a layer whose plain name equals the text
        // wins over one whose path does.
        for (std::size_t i = 0; i < map.object_layers.size() && found == map.object_layers.size(); ++i)
            if (object_layer_has_path(map, map.object_layers[i], name))
                found = i;
        if (found == map.object_layers.size()) {
            std::string known;
            for (const TiledObjectLayer& layer : map.object_layers)
                known += (known.empty() ? "" : ", ") + in_quotes(object_layer_path(map, layer));
            refuse_map(FindingKind::no_object_layer,
                       "no object layer is named " + in_quotes(name) +
                           (known.empty() ? "; the map has none" : "; the map's are " + known),
                       {}, "--object-layer");
        }
        // Marking instead of appending is what drops duplicates and keeps the map's order below.
        taken[found] = true;
    }
    for (std::size_t i = 0; i < map.object_layers.size(); ++i)
        if (names.empty() || taken[i])
            chosen.push_back(&map.object_layers[i]);
    return chosen;
}

// A place with just the object's id set; `entry_json` leaves the empty layer and coordinates out
// of the report.
FindingPlace about(const TiledObject& object) { return {{}, {}, {}, object.id}; }

std::string property_named(const TiledObject& object, const TiledProperty& property)
{
    return "the property " + in_quotes(property.name) + " of " + object_named(object);
}

// Does not return, so the converters below can go on after a call as if the value were good.
[[noreturn]] void refuse_value(const TiledObject& object, const TiledProperty& property, const std::string& what)
{
    refuse_map(FindingKind::property_value,
               property_named(object, property) + " is " + in_quotes(property.value) + ", " + what, about(object));
}

// Reads a signed decimal that must fill the whole text. `from_chars` skips no blanks, takes no
// leading plus sign and reports overflow, so " 5", "+5" and "9223372036854775808" are refused.
std::int64_t whole_value(const TiledObject& object, const TiledProperty& property)
{
    std::int64_t value = 0;
    const std::string& text = property.value;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` is content with a leading number, so the end pointer is compared too: "12px"
    // would otherwise pass as 12.
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size())
        refuse_value(object, property, "which is no whole number of 64 bits");
    return value;
}

// "#AARRGGBB" or "#RRGGBB" (opaque); an unset colour is 0.
std::int64_t colour_value(const TiledObject& object, const TiledProperty& property)
{
    const std::string& text = property.value;
    if (text.empty())
        return 0;
    // The length is tested before the first character and the digits, which leaves `strtoul` six
    // or eight hex digits, a value that fits 32 bits.
    const bool digits = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!digits)
        refuse_value(object, property, "which is no colour (#AARRGGBB)");
    const std::uint32_t value = static_cast<std::uint32_t>(std::strtoul(text.c_str() + 1, nullptr, 16));
    // "#FF8000" becomes 0xFFFF8000, while "#80FF8000" keeps its own alpha. The value is unsigned,
    // so the 64-bit result is not negative even with the top bit set.
    return text.size() == 7 ? (0xFF000000u | value) : value;
}

// Passes a property without a check when there is no project, no type name, or no enum of that
// name in the project. It looks at the raw text, whatever basic type the property is stored as.
void check_enum(const TiledObject& object, const TiledProperty& property, const TiledProject* project)
{
    if (!project || property.property_type.empty())
        return;
    const auto type = project->enums.find(property.property_type);
    if (type != project->enums.end() && !enum_holds(type->second, property.value))
        refuse_value(object, property, "which is not a value of the enum " + in_quotes(property.property_type));
}

// A property as its record holds it; false for a class's mark, which
// holds nothing itself.
bool packed_property(const TiledObject& object, const TiledProperty& property, const TiledProject* project,
                     PackedProperty& packed)
{
    // Tested before the enum check and before `packed` is touched, so the caller can drop the
    // record.
    if (property.type == "class")
        return false;
    check_enum(object, property, project);
    // Each branch fills one value field and leaves the others as they were, so the caller must
    // pass a fresh record.
    packed.name = property.name;
    const std::string& type = property.type;
    if (type == "string" || type == "file") {
        packed.type = type == "string" ? TW_PROPERTY_STRING : TW_PROPERTY_FILE;
        packed.text = property.value;
    } else if (type == "int") {
        packed.type = TW_PROPERTY_INT;
        packed.integer = whole_value(object, property);
    } else if (type == "float") {
        packed.type = TW_PROPERTY_FLOAT;
        if (!real_from_text(property.value, packed.number))
            refuse_value(object, property, "which is no number");
    } else if (type == "bool") {
        packed.type = TW_PROPERTY_BOOL;
        if (property.value != "true" && property.value != "false")
            refuse_value(object, property, "which is neither true nor false");
        packed.integer = property.value == "true";
    } else if (type == "color") {
        packed.type = TW_PROPERTY_COLOR;
        packed.integer = colour_value(object, property);
    } else if (type == "object") {
        packed.type = TW_PROPERTY_OBJECT;
        packed.integer = whole_value(object, property);
        // Ids are 32 bits in the object records, so a reference outside that range could match
        // none. 0 passes and stands for no object.
        if (packed.integer < 0 || packed.integer > 0xFFFFFFFF)
            refuse_value(object, property, "which is no object id");
    } else {
        refuse_map(FindingKind::property_type,
                   property_named(object, property) + " is of the type " + in_quotes(type) +
                       ", which an objects file does not hold (string, int, float, bool, color, file, object)",
                   about(object));
    }
    return true;
}

// A visible object flipped horizontally gives 0x01 | 0x02 = 3. The bits of
// `TW_OBJECT_FLAGS_RESERVED` stay clear, as `tw_object_at` rejects a record that has one set.
unsigned flags_of(const TiledObject& object)
{
    unsigned flags = object.visible ? TW_OBJECT_VISIBLE : 0u;
    if (object.gid & kGidFlagOf[kFlipHorizontal])
        flags |= TW_OBJECT_FLIP_H;
    if (object.gid & kGidFlagOf[kFlipVertical])
        flags |= TW_OBJECT_FLIP_V;
    if (object.gid & kGidFlagOf[kFlipDiagonal])
        flags |= TW_OBJECT_FLIP_D;
    return flags;
}

// An object whose place (its layers' offsets added), size, rotation or a
// point is not a finite number near the map is refused: a game and a
// picture would meet infinity or a number past any integer.
void check_numbers(const TiledObject& object, const PackedObject& packed)
{
    const double own[] = {packed.x, packed.y, packed.width, packed.height, packed.rotation};
    const double* in_own = unusable_object_number(own, std::size(own));
    bool found = in_own != nullptr;
    double bad = found ? *in_own : 0;
    // Skipped once a number of the object itself is bad, so the message tells the first one found.
    for (std::size_t i = 0; !found && i < packed.points.size(); ++i) {
        const double point[] = {packed.points[i].first, packed.points[i].second};
        if (const double* in_point = unusable_object_number(point, 2)) {
            found = true;
            bad = *in_point;  // the value, kept past the point's scope
        }
    }
    if (found)
        refuse_map(FindingKind::objects_past_limits,
                   object_named(object) + " has the number " + real_text(bad) +
                       " as its place, size, rotation or a point, where each is a finite number from -" +
                       real_text(kFarthestObjectNumber) + " to " + real_text(kFarthestObjectNumber),
                   about(object));
}

PackedObject packed_object(const TiledMap& map, const TiledObjectLayer& layer, const TiledObject& object,
                           const ObjectsRequest& request)
{
    // The sign is tested first, since the cast would turn a negative id into a large positive one.
    if (object.id < 0 || static_cast<unsigned long>(object.id) > 0xFFFFFFFFul)
        refuse_map(FindingKind::object_id, object_named(object) + " has an id past 0 to 4294967295", about(object));
    PackedObject packed;
    packed.id = static_cast<std::uint32_t>(object.id);
    packed.layer = object_layer_path(map, layer);
    packed.name = object.name;
    packed.class_name = object.class_name;
    packed.template_file = object.template_file;
    packed.text = object.text;
    // The number is stored as it is, so `ObjectShape` must keep the order of `enum tw_shape`.
    packed.shape = static_cast<unsigned>(object.shape);
    packed.flags = flags_of(object);
    // A stand-by value: `import_objects` sets the cells after the objects of the chosen layers
    // have been gathered.
    packed.cell = TW_NO_CELL;
    const std::pair<double, double> groups = group_offset(map, layer.group);
    // From map pixels to pixels of the BGD map. With x 40, a layer offset of 8, no group offset,
    // `left` 2 and tiles 16 wide, the result is 40 + 8 + 0 - 32 = 16.
    packed.x = object.x + layer.offset_x + groups.first - static_cast<double>(request.left * map.tile_width);
    packed.y = object.y + layer.offset_y + groups.second - static_cast<double>(request.top * map.tile_height);
    packed.width = object.width;
    packed.height = object.height;
    packed.rotation = object.rotation;
    // Not shifted like x and y, because points are relative to their object's place.
    packed.points = object.points;
    // Must follow the sums above: usable parts can still add up to a place too far away.
    check_numbers(object, packed);
    for (const TiledProperty& property : object.properties) {
        PackedProperty one;
        if (packed_property(object, property, request.project, one))
            packed.properties.push_back(std::move(one));
    }
    return packed;
}

void check_limits(const TiledMap& map, const PackedObjects& packed)
{
    // Counts the points of the whole map, those of layers not chosen among them; the two totals
    // below cover just what was packed.
    if (map.point_count > TW_MOST_POINTS || map.point_count > kLargestPointCount)
        refuse_map(FindingKind::objects_past_limits, "the map's polygons and polylines have " +
                                                         std::to_string(map.point_count) + " points, more than the " +
                                                         std::to_string(kLargestPointCount) +
                                                         " an objects file takes of a map");
    std::size_t properties = 0;
    for (const PackedObject& object : packed.objects)
        properties += object.properties.size();
    if (properties > TW_MOST_PROPERTIES)
        refuse_map(FindingKind::objects_past_limits, "the objects have " + std::to_string(properties) +
                                                         " properties, more than the " +
                                                         std::to_string(TW_MOST_PROPERTIES) + " an objects file holds");
    // Equal strings count once, as they are stored, so many objects sharing a class name cost its
    // bytes a single time.
    const std::size_t strings = packed_string_bytes(packed);
    if (strings > TW_MOST_STRING_BYTES)
        refuse_map(FindingKind::objects_past_limits,
                   "the objects' names, classes, texts and properties take " + std::to_string(strings) +
                       " bytes, more than the " + std::to_string(TW_MOST_STRING_BYTES) + " an objects file holds");
}
}  // namespace

// A name that matches no layer is refused here as in the import, since both go through
// `chosen_layers`.
std::size_t objects_chosen(const TiledMap& map, const std::vector<std::string>& layers)
{
    if (layers.empty())
        return map.object_count;
    std::size_t count = 0;
    for (const TiledObjectLayer* layer : chosen_layers(map, layers))
        count += layer->objects.size();
    return count;
}

// Packs the chosen objects first, then numbers their tiles in one call and writes the cells back
// by position. `packed.objects`, `sources`, `gids` and `indexes` run in parallel: entry i of each
// is about the same object.
std::vector<std::uint8_t> import_objects(const TiledMap& map, const ObjectsRequest& request,
                                         const ImportOptions& options, std::vector<ListedCell>& cells)
{
    // The map's total is tested before anything is copied, so a map past the limit is refused even
    // when the chosen layers hold few objects.
    if (map.object_count > TW_MOST_OBJECTS)
        refuse_map(FindingKind::objects_past_limits, "the map has " + std::to_string(map.object_count) +
                                                         " objects, more than the " + std::to_string(TW_MOST_OBJECTS) +
                                                         " an objects file holds");
    PackedObjects packed;
    packed.map_width = static_cast<std::uint32_t>(request.width * static_cast<unsigned long>(map.tile_width));
    packed.map_height = static_cast<std::uint32_t>(request.height * static_cast<unsigned long>(map.tile_height));
    std::vector<const TiledObject*> sources;
    for (const TiledObjectLayer* layer : chosen_layers(map, request.layers))
        for (const TiledObject& object : layer->objects) {
            packed.objects.push_back(packed_object(map, *layer, object, request));
            sources.push_back(&object);
        }
    // Comes before `tile_object_cells`, so that a map refused for its size has not grown the run's
    // cell list.
    check_limits(map, packed);
    std::vector<std::uint32_t> gids;
    for (const TiledObject* object : sources)
        gids.push_back(object->shape == ObjectShape::tile ? object->gid : 0);
    const std::vector<unsigned> indexes =
        tile_object_cells(map, gids, options, request.numbered_from, cells, [&](std::size_t at) {
            // `substr` cuts the first four characters of the text from `object_named`, so a change
            // to how that text opens must be matched here.
            return ToldObject{"the tile " + object_named(*sources[at]).substr(4), about(*sources[at])};
        });
    for (std::size_t i = 0; i < indexes.size(); ++i)
        packed.objects[i].cell = indexes[i];
    // `pack_objects` needs counts within the format's limits; the test at the top and
    // `check_limits` have seen to that.
    return pack_objects(packed);
}
