// TMX and TSX, element by element.
#include "tiled/tmx_reader.h"

#include "frame/quoted_text.h"
#include "tiled/layer_data.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

namespace {
// Goes with the parsed document to give errors a line number. It owns neither the bytes nor the
// name, so both must outlive it. It is passed by const reference throughout, and the mutable
// fields remember the last place counted, so one XmlFile must not be used from two threads at
// once.
struct XmlFile {
    std::string_view bytes;
    const std::string& name;
    // Nodes are asked for in document order: each line is counted from the
    // last place asked, not from the start, so that a file of many chunks
    // is read in linear time.
    mutable std::size_t counted_to = 0;
    // The line at offset `counted_to`; the two fields change together, or later counts would start
    // from the wrong line.
    mutable long line_there = 1;
    long line_of(const pugi::xml_node& node) const
    {
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0)
            return 0;
        // The offset is one into pugixml's own buffer, which after a change of encoding need not
        // have the length of `bytes`; the clamp keeps the iterators below inside the view.
        const std::size_t to = std::min(static_cast<std::size_t>(offset), bytes.size());
        // A node before the last one asked for starts the count again from the top. Going forward,
        // from offset 100 to 250 say, counts only the newlines between the two, and asking twice
        // for the same node counts none.
        if (to < counted_to) {
            counted_to = 0;
            line_there = 1;
        }
        line_there += static_cast<long>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(counted_to),
                                                   bytes.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        counted_to = to;
        return line_there;
    }
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) const
    {
        throw TiledError(name, line_of(node), what);
    }
};

// The document owns what the nodes point to: an xml_node is a mere handle, so a caller has to keep
// the document in scope for as long as it reads nodes.
pugi::xml_document parsed(std::string_view bytes, const std::string& file_name)
{
    pugi::xml_document document;
    // load_buffer copies the bytes, so the view is left unchanged and can still be used to count
    // lines.
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw TiledError(file_name, line_at(bytes, static_cast<std::size_t>(result.offset)),
                         std::string("not well-formed XML: ") + result.description());
    return document;
}

// A whole number attribute; `fallback` when it is absent.
long number_attribute(const XmlFile& file, const pugi::xml_node& node, const char* name, long fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    const char* text = attribute.value();
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // strtoll stops at the first character it cannot use, so `end` must have reached the end of
    // the text: "12px" stops at 'p' and is refused. An empty text needs its own test, as there
    // `end` is at the terminator too. The range test matters where long has 32 bits: 3000000000
    // fits long long but not long.
    if (*text == '\0' || *end != '\0' || value < std::numeric_limits<long>::min() ||
        value > std::numeric_limits<long>::max())
        file.fail(node, std::string("the ") + node.name() + " attribute " + name +
                            " is not a whole number: " + in_quotes(text));
    return static_cast<long>(value);
}

// A number attribute, whole or not; `fallback` when it is absent.
double real_attribute(const XmlFile& file, const pugi::xml_node& node, const char* name, double fallback)
{
    // A null node has no attributes, so asking a missing element gives the fallback and no error.
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return fallback;
    double value = 0;
    if (!real_from_text(attribute.value(), value))
        file.fail(node, std::string("the ") + node.name() + " attribute " + name +
                            " is not a number: " + in_quotes(attribute.value()));
    return value;
}

// Reads the map's own properties, with values but without types. The result is sorted by name, and
// where a name occurs twice the later value wins.
std::map<std::string, std::string> properties_of(const pugi::xml_node& node)
{
    std::map<std::string, std::string> properties;
    for (const pugi::xml_node& property : node.child("properties").children("property")) {
        const pugi::xml_attribute value = property.attribute("value");
        // The test is whether the attribute exists, not whether it is empty: value="" is an empty
        // value, while a property without the attribute has its value as the element's text.
        properties[property.attribute("name").value()] = value ? value.value() : property.text().get();
    }
    return properties;
}

// A tile's properties and their types, in one pass over its elements.
void tile_properties_of(const pugi::xml_node& node, std::map<std::string, std::string>& values,
                        std::map<std::string, std::string>& types)
{
    for (const pugi::xml_node& property : node.child("properties").children("property")) {
        // Copied into `values` first and moved into `types` after, in that order, because the name
        // is empty or unspecified once moved. The end() hint only saves time: a name that sorts
        // elsewhere still lands in its right place.
        std::string name = property.attribute("name").value();
        const pugi::xml_attribute value = property.attribute("value");
        // Tiled writes them sorted by name: each goes in at the end.
        values.insert_or_assign(values.end(), name, value ? value.value() : property.text().get());
        types.insert_or_assign(types.end(), std::move(name), property.attribute("type").as_string("string"));
    }
}

void add_image(const pugi::xml_node& node, const XmlFile& file, TiledTileset& tileset, long tile = -1)
{
    // Callers pass child("image") without a check, so a tileset or a tile without an image arrives
    // here as a null node and adds nothing.
    if (!node)
        return;
    std::string trans = node.attribute("trans").value();
    // The colour may be written with or without '#', and both "#ff00ff" and "ff00ff" are kept as
    // "ff00ff", so later code compares one form.
    if (!trans.empty() && trans[0] == '#')
        trans.erase(0, 1);
    tileset.images.push_back({node.attribute("source").value(), trans, number_attribute(file, node, "width", 0),
                              number_attribute(file, node, "height", 0), tile});
}

void read_tile_properties(const pugi::xml_node& tileset_node, const XmlFile& file, TiledTileset& tileset)
{
    for (const pugi::xml_node& tile : tileset_node.children("tile")) {
        tileset.animated_tiles += tile.child("animation") ? 1 : 0;
        const long id = number_attribute(file, tile, "id", -1);
        // A missing id has become -1 and fails here with the negative ones. After this test the
        // cast to 32 bits below cannot change the value.
        if (id < 0 || id > static_cast<long>(kGidFlipBits >> 4))
            file.fail(tile, "a tile without a valid id");
        add_image(tile.child("image"), file, tileset, id);
        std::map<std::string, std::string> values;
        std::map<std::string, std::string> types;
        tile_properties_of(tile, values, types);
        // Only a tile with properties gets entries, and it gets one in each map, so the values and
        // the types have the same ids. Where an id comes twice, the later set replaces the earlier
        // one whole.
        if (!values.empty()) {
            // Tiles come in id order: each goes in at the end.
            const auto at = static_cast<std::uint32_t>(id);
            tileset.tile_properties.insert_or_assign(tileset.tile_properties.end(), at, std::move(values));
            tileset.tile_property_types.insert_or_assign(tileset.tile_property_types.end(), at, std::move(types));
        }
    }
}

// Works on a <tileset> element wherever it stands, inside a map or as the root of a TSX file. The
// firstgid is not read here, as only a map's reference to the tileset has one.
TiledTileset tileset_from(const pugi::xml_node& node, const XmlFile& file)
{
    TiledTileset tileset;
    tileset.name = node.attribute("name").value();
    const long count = number_attribute(file, node, "tilecount", 0);
    // Checked while still signed, since the cast that follows would make 4294967295 out of -1.
    if (count < 0)
        file.fail(node, "a negative tilecount");
    tileset.tile_count = static_cast<std::uint32_t>(count);
    tileset.tile_width = number_attribute(file, node, "tilewidth", 0);
    tileset.tile_height = number_attribute(file, node, "tileheight", 0);
    tileset.spacing = number_attribute(file, node, "spacing", 0);
    tileset.margin = number_attribute(file, node, "margin", 0);
    tileset.columns = number_attribute(file, node, "columns", 0);
    // May be a null node; the two reads below then give 0 each, so a tileset without a
    // <tileoffset> needs no branch.
    const pugi::xml_node offset = node.child("tileoffset");
    tileset.offset_x = number_attribute(file, offset, "x", 0);
    tileset.offset_y = number_attribute(file, offset, "y", 0);
    add_image(node.child("image"), file, tileset);
    read_tile_properties(node, file, tileset);
    // Stands after both kinds of image have been added, the tileset's own and those of its tiles.
    index_image_collection(tileset);
    return tileset;
}

void read_tileset_reference(const pugi::xml_node& node, const XmlFile& file, const TilesetLoader& load, TiledMap& map)
{
    const long first_gid = number_attribute(file, node, "firstgid", -1);
    if (first_gid < 1 || first_gid >= static_cast<long>(kGidFlipBits >> 4))
        file.fail(node, "a tileset without a valid firstgid");
    TiledTileset tileset;
    const char* source = node.attribute("source").value();
    // A missing attribute's value() is an empty string, not a null pointer, so this one test
    // covers a source that is absent and one that is empty. Either way the tileset is read from
    // the element itself.
    if (*source) {
        tileset = load_external_tileset(source, load, file.name, file.line_of(node));
    } else {
        tileset = tileset_from(node, file);
    }
    // Has to follow the two branches, each of which assigns the whole struct.
    tileset.first_gid = static_cast<std::uint32_t>(first_gid);
    map.tilesets.push_back(std::move(tileset));
}

// The old <tile gid="..."/> elements; the line is counted only for a message.
void read_tile_elements(const pugi::xml_node& data, const XmlFile& file, std::vector<std::uint32_t>& gids)
{
    for (const pugi::xml_node& tile : data.children("tile")) {
        try {
            gids.push_back(gid_from_text(tile.attribute("gid") ? tile.attribute("gid").value() : "0", {file.name, 0}));
        } catch (const TiledError& error) {
            file.fail(tile, error.what());
        }
    }
}

// The gids that `node` (a <data> or a <chunk> in it) holds in the data's
// encoding: exactly `count` of them.
std::vector<std::uint32_t> gids_of_node(const pugi::xml_node& node, const pugi::xml_node& data, const XmlFile& file,
                                        std::size_t count)
{
    // Taken from `node`, so a bad chunk is reported at its own line and not at that of the whole
    // <data>. The encoding and the compression come from `data`, since a <chunk> does not repeat
    // them.
    const DataPlace place{file.name, file.line_of(node)};
    const std::string encoding = data.attribute("encoding").value();
    std::vector<std::uint32_t> gids;
    if (encoding == "csv")
        gids = gids_from_csv(node.text().get(), count, place);
    else if (encoding == "base64")
        gids = gids_from_base64(node.text().get(), data.attribute("compression").value(), count, place);
    else if (encoding.empty())
        read_tile_elements(node, file, gids);
    else
        file.fail(data, "an unknown data encoding " + in_quotes(encoding));
    // Serves all the encodings, and for <tile> elements it is the only check of the number. A
    // layer of 10 by 10 with 99 tiles stops here, so later code may index gids by row and column.
    if (gids.size() != count)
        file.fail(node, "the layer data holds " + std::to_string(gids.size()) + " tiles where the layer has " +
                            std::to_string(count));
    return gids;
}

// An infinite map's layer: its <chunk> elements, read as the box of its tiles.
void read_chunk_elements(const pugi::xml_node& data, const XmlFile& file, TiledLayer& layer)
{
    // Nodes are small handles, cheap to keep. They are stored so that the decoder can reach chunk
    // i at once, as `children` can only be walked in order; both vectors must keep the same
    // indexes.
    std::vector<pugi::xml_node> chunks;
    std::vector<ChunkBox> boxes;
    for (const pugi::xml_node& chunk : data.children("chunk")) {
        chunks.push_back(chunk);
        boxes.push_back({number_attribute(file, chunk, "x", 0), number_attribute(file, chunk, "y", 0),
                         number_attribute(file, chunk, "width", 0), number_attribute(file, chunk, "height", 0)});
    }
    // Holds references to the local vectors and to `data`, so it may be called only while this
    // function runs. The text of a chunk is not decoded until read_chunks asks for it.
    const ChunkDecoder decode = [&](std::size_t i) {
        return gids_of_node(chunks[i], data, file,
                            static_cast<std::size_t>(boxes[i].width) * static_cast<std::size_t>(boxes[i].height));
    };
    read_chunks(boxes, decode, layer, {file.name, file.line_of(data)});
}

void read_layer(const pugi::xml_node& node, const XmlFile& file, TiledMap& map, int group)
{
    TiledLayer layer;
    layer.name = node.attribute("name").value();
    layer.group = group;
    // Without a size of its own the layer takes the map's, which is why map_from reads the map's
    // width and height before any layer.
    layer.width = number_attribute(file, node, "width", map.width);
    layer.height = number_attribute(file, node, "height", map.height);
    layer.line = file.line_of(node);
    layer.opacity = real_attribute(file, node, "opacity", 1);
    layer.tint = node.attribute("tintcolor").value();
    layer.offset_x = real_attribute(file, node, "offsetx", 0);
    layer.offset_y = real_attribute(file, node, "offsety", 0);
    layer.parallax_x = real_attribute(file, node, "parallaxx", 1);
    layer.parallax_y = real_attribute(file, node, "parallaxy", 1);
    // Guards the casts below: a negative side would turn into a huge size_t. 65536 by 65536 is
    // still let through and gives a count of 4294967296, which needs more than 32 bits.
    if (layer.width < 0 || layer.height < 0 || layer.width > 65536 || layer.height > 65536)
        file.fail(node, "a layer of " + std::to_string(layer.width) + " by " + std::to_string(layer.height) + " tiles");
    const std::size_t count = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    const pugi::xml_node data = node.child("data");
    // Past kLargestLayerSide the layer is still added, with its gids empty, and its data is not
    // touched. In an infinite map this test plays no part, as the chunks give the extent.
    const bool fits = layer.width <= kLargestLayerSide && layer.height <= kLargestLayerSide;
    if (data && map.infinite)
        read_chunk_elements(data, file, layer);
    else if (data && fits)
        layer.gids = gids_of_node(data, data, file, count);
    map.layers.push_back(std::move(layer));
}

// An object's properties, a class's members flattened into "class.member"
// after a mark of the class itself (type "class", no value).
void object_properties_of(const pugi::xml_node& node, const XmlFile& file, const std::string& parent, int depth,
                          TiledProperties& properties, std::size_t& text)
{
    for (const pugi::xml_node& element : node.child("properties").children("property")) {
        TiledProperty property;
        // `parent` is empty for the object's own properties; below a class "spawn" a member "x"
        // gets the path "spawn.x".
        property.name = member_path(parent, element.attribute("name").value());
        property.type = element.attribute("type").as_string("string");
        property.property_type = element.attribute("propertytype").value();
        const pugi::xml_attribute value = element.attribute("value");
        if (property.type != "class")
            property.value = value ? value.value() : element.text().get();
        // `text` is the map's running total, passed by reference into the recursion, so the limit
        // is one for all objects and their nested members. It is tested before the property is
        // stored.
        if (!property_text_fits(text, property))
            file.fail(element, property_text_past_limit("the objects' properties"));
        const std::string path = property.name;
        properties.push_back(std::move(property));
        // Asks the stored element, because `property` was moved from on the line above and its
        // strings can no longer be relied on. `path` was copied before the move for the same
        // reason.
        if (properties.back().type != "class")
            continue;
        if (depth == kDeepestClassMembers)
            file.fail(element, "class members nested more than " + std::to_string(kDeepestClassMembers) + " deep");
        // The members stand in a <properties> element of their own inside this one, so the same
        // function reads them. They are added directly after their class's mark and before its
        // next sibling.
        object_properties_of(element, file, path, depth + 1, properties, text);
    }
}

// The points of a <polygon> or <polyline>: "x,y x,y ...", kept up to the
// map's bound.
void read_points(const pugi::xml_node& node, const XmlFile& file, TiledMap& map, TiledObject& object)
{
    const std::string text = node.attribute("points").value();
    std::size_t at = 0;
    // "0,0 16,8" goes round twice: the first space is at 3, giving "0,0" and the next start 4;
    // then no space is left, the end is the length 8, giving "16,8", and the start 9 ends the
    // loop.
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string pair = text.substr(at, end - at);
        at = end + 1;
        // Two spaces in a row, or one at the start, give an empty piece, which is skipped and not
        // taken for a bad point.
        if (pair.empty())
            continue;
        const std::size_t comma = pair.find(',');
        std::pair<double, double> point;
        if (comma == std::string::npos || !real_from_text(pair.substr(0, comma), point.first) ||
            !real_from_text(pair.substr(comma + 1), point.second))
            file.fail(node, "a point that is not \"x,y\": " + in_quotes(pair));
        // Counting goes on after storing has stopped, so the total still shows that the bound was
        // passed. The pair is parsed above, so a bad one is refused even when it would not be
        // stored.
        if (++map.point_count <= kLargestPointCount)
            object.points.push_back(point);
    }
}

// The table's order decides where an object holds more than one shape element: the first one found
// is taken and the function returns. Without any, the shape set so far stays, a tile's for an
// object with a gid.
void read_shape(const pugi::xml_node& node, const XmlFile& file, TiledMap& map, TiledObject& object)
{
    for (const auto& [name, shape] : kObjectShapeKeys) {
        const pugi::xml_node element = node.child(name);
        if (!element)
            continue;
        object.shape = shape;
        object.wrote |= kWroteShape;
        if (shape == ObjectShape::polygon || shape == ObjectShape::polyline)
            read_points(element, file, map, object);
        if (shape == ObjectShape::text)
            object.text = element.text().get();
        return;
    }
}

// Builds the object from its attributes and children. Each optional attribute that is present sets
// its bit in `wrote`, which keeps a value written as 0 apart from one that was left out.
TiledObject object_from(const pugi::xml_node& node, const XmlFile& file, TiledMap& map)
{
    TiledObject object;
    object.line = file.line_of(node);
    object.id = number_attribute(file, node, "id", 0);
    object.template_file = node.attribute("template").value();
    for (const ObjectTextKey& text : kObjectTextKeys)
        if (const pugi::xml_attribute attribute = node.attribute(text.key)) {
            object.*text.field = attribute.value();
            object.wrote |= text.wrote;
        }
    object.x = real_attribute(file, node, "x", 0);
    object.y = real_attribute(file, node, "y", 0);
    for (const ObjectNumberKey& number : kObjectNumberKeys)
        if (node.attribute(number.key)) {
            // The fallback 0 cannot be reached, since the attribute was found just above. The
            // row's member pointer says which number of the object is filled.
            object.*number.field = real_attribute(file, node, number.key, 0);
            object.wrote |= number.wrote;
        }
    if (node.attribute("visible")) {
        // The attribute is read as a number, so "0" hides the object and "1" shows it; a word such
        // as "true" is refused as no whole number.
        object.visible = number_attribute(file, node, "visible", 1) != 0;
        object.wrote |= kWroteVisible;
    }
    if (node.attribute("gid")) {
        try {
            object.gid = gid_from_text(node.attribute("gid").value(), {file.name, 0});
        } catch (const TiledError& error) {
            file.fail(node, error.what());
        }
        // Set before read_shape runs, so that a shape element, if there is one, overrides it while
        // the gid is kept.
        object.shape = ObjectShape::tile;
        object.wrote |= kWroteGid;
    }
    read_shape(node, file, map, object);
    object_properties_of(node, file, "", 0, object.properties, map.property_text);
    return object;
}

void read_object_layer(const pugi::xml_node& node, const XmlFile& file, TiledMap& map, int group)
{
    TiledObjectLayer layer;
    layer.name = node.attribute("name").value();
    layer.group = group;
    layer.offset_x = real_attribute(file, node, "offsetx", 0);
    layer.offset_y = real_attribute(file, node, "offsety", 0);
    for (const pugi::xml_node& element : node.children("object"))
        if (++map.object_count <= kLargestObjectCount)
            layer.objects.push_back(object_from(element, file, map));
    map.object_layers.push_back(std::move(layer));
}

// Tile layers in document order, those in groups where the group stands.
void read_layers(const pugi::xml_node& parent, const XmlFile& file, TiledMap& map, int depth, int group)
{
    // Other children, such as <tileset> and <properties>, match no branch and are passed over, so
    // the map's root and a <group> can be walked alike.
    for (const pugi::xml_node& child : parent.children()) {
        if (std::strcmp(child.name(), "layer") == 0) {
            read_layer(child, file, map, group);
        } else if (std::strcmp(child.name(), "objectgroup") == 0) {
            read_object_layer(child, file, map, group);
        } else if (std::strcmp(child.name(), "imagelayer") == 0) {
            map.image_layers.push_back(child.attribute("name").value());
        } else if (std::strcmp(child.name(), "group") == 0) {
            // The top level is depth 0, so groups may stand kDeepestGroups deep and the next one
            // inside is refused. This is what bounds the recursion.
            if (depth == kDeepestGroups)
                file.fail(child, "groups nested more than " + std::to_string(kDeepestGroups) + " deep");
            // `group` is the parent's index, -1 at the top, and the offsets are the group's own,
            // not summed. The push must precede the call below, which takes the new index from the
            // list's size.
            map.groups.push_back({child.attribute("name").value(), group, real_attribute(file, child, "offsetx", 0),
                                  real_attribute(file, child, "offsety", 0)});
            read_layers(child, file, map, depth + 1, static_cast<int>(map.groups.size() - 1));
        }
    }
}
}  // namespace

namespace {
// The infinite flag and the sizes come first because the layers depend on them. The tilesets are
// looked up by name apart from the layers, so the order of the two kinds in the file does not
// matter.
TiledMap map_from(const pugi::xml_node& root, const XmlFile& file, const TilesetLoader& load_tileset)
{
    TiledMap map;
    map.format = MapFormat::tmx;
    map.orientation = root.attribute("orientation").as_string("orthogonal");
    map.infinite = number_attribute(file, root, "infinite", 0) != 0;
    map.width = number_attribute(file, root, "width", 0);
    map.height = number_attribute(file, root, "height", 0);
    map.tile_width = number_attribute(file, root, "tilewidth", 0);
    map.tile_height = number_attribute(file, root, "tileheight", 0);
    map.properties = properties_of(root);
    for (const pugi::xml_node& tileset : root.children("tileset"))
        read_tileset_reference(tileset, file, load_tileset, map);
    read_layers(root, file, map, 0, -1);
    return map;
}

// Takes the document, not a node, so that a TSX file read alone and one met through read_tmx_file
// give the same message when there is no <tileset>.
TiledTileset tsx_tileset_of(const pugi::xml_document& document, const XmlFile& file)
{
    const pugi::xml_node root = document.child("tileset");
    if (!root)
        throw TiledError(file.name, 1, "an XML file without a <tileset> element: no TSX tileset");
    return tileset_from(root, file);
}
}  // namespace

TiledMap read_tmx_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset)
{
    const pugi::xml_document document = parsed(bytes, file_name);
    const pugi::xml_node root = document.child("map");
    if (!root)
        throw TiledError(file_name, 1, "an XML file without a <map> element: no TMX map");
    // The XmlFile is a temporary, alive until map_from has returned. The map holds no nodes, so
    // the document may go out of scope afterwards.
    return map_from(root, XmlFile{bytes, file_name}, load_tileset);
}

TiledTileset read_tsx_tileset(std::string_view bytes, const std::string& file_name)
{
    // Both the document and the XmlFile live until the end of the full expression, long enough for
    // the tileset to be read.
    return tsx_tileset_of(parsed(bytes, file_name), XmlFile{bytes, file_name});
}

TiledTemplate read_tx_template(std::string_view bytes, const std::string& file_name)
{
    const pugi::xml_document document = parsed(bytes, file_name);
    const XmlFile file{bytes, file_name};
    const pugi::xml_node root = document.child("template");
    // child() on a null node gives a null node again, so the one test below catches a missing
    // <template> as well as a missing <object>.
    const pugi::xml_node object = root.child("object");
    if (!object)
        throw TiledError(file_name, 1, "an XML file without a <template> element holding an <object>: no template");
    TiledTemplate read;
    // Supplies the point and property counters that object_from adds to; they start fresh for the
    // template and are not carried into any map.
    TiledMap scratch;  // counts the points
    read.object = object_from(object, file, scratch);
    if (const pugi::xml_node tileset = root.child("tileset")) {
        read.tileset_first_gid =
            static_cast<std::uint32_t>(std::max(0L, number_attribute(file, tileset, "firstgid", 0)));
        read.tileset_source = tileset.attribute("source").value();
    }
    return read;
}

MapOrTileset read_tmx_file(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset)
{
    const pugi::xml_document document = parsed(bytes, file_name);
    const XmlFile file{bytes, file_name};
    MapOrTileset read;
    // Looks for a <map> first and treats the rest as a tileset, so a file with neither root fails
    // in tsx_tileset_of. The document is parsed once, whichever it turns out to be.
    if (const pugi::xml_node root = document.child("map")) {
        read.is_map = true;
        read.map = map_from(root, file, load_tileset);
    } else {
        read.tileset = tsx_tileset_of(document, file);
    }
    return read;
}
