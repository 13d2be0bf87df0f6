// TMX through pugixml, TMJ through nlohmann-json.
#include "tiled/map_writer.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {
// The version of the format written, as Tiled 1.8 writes it.
constexpr const char* kFormatVersion = "1.8";

// Writes a map as TMX or TMJ text, or a tileset as TSX text. Each writer builds a whole document
// in memory, in the order in which it is to appear, and turns it into a string at the end. Both
// map formats take property types and the next object id from the same helpers, and both number
// the layers afresh from 1, tile layers before object layers. A tileset without a source is
// written out in full, while one with a source becomes a reference.
const char* property_type(const std::string& value)
{
    if (value == "true" || value == "false")
        return "bool";
    // At most nine digits, so up to 999999999, which fits in 32 bits and which write_tmj_map can
    // give to std::stol without overflow. A sign or a point makes the value a string: "-5" and
    // "1.5" are not int here.
    if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos && value.size() < 10)
        return "int";
    return "string";
}

// The id after every object's, as Tiled counts them.
long next_object_id(const TiledMap& map)
{
    long next = 1;
    // All objects of all layers are looked at, since ids need not rise in order: 3, 7 and 5 give
    // 8. A map without objects gives 1.
    for (const TiledObjectLayer& layer : map.object_layers)
        for (const TiledObject& object : layer.objects)
            next = std::max(next, object.id + 1);
    return next;
}

std::string points_text(const TiledObject& object)
{
    std::string text;
    // A space goes before each point but the first. Each point adds at least its comma, so an
    // empty text can only mean the first.
    for (const auto& [x, y] : object.points)
        text += (text.empty() ? "" : " ") + real_text(x) + "," + real_text(y);
    return text;
}

std::string csv_rows(const TiledLayer& layer)
{
    // The line break at the start puts the first row on a line of its own, below the opening tag.
    std::string text = "\n";
    for (long y = 0; y < layer.height; ++y) {
        for (long x = 0; x < layer.width; ++x) {
            // The gids lie row by row, and the layer must hold width × height of them, as nothing
            // here tests their number.
            text += std::to_string(layer.gids[static_cast<std::size_t>(y * layer.width + x)]);
            // A comma follows each gid but the very last, also at the end of a row: a 2 x 2 layer
            // of 1 to 4 gives "1,2,", then "3,4". gids_from_csv takes the line breaks as blanks
            // around a gid.
            if (x + 1 < layer.width || y + 1 < layer.height)
                text += ',';
        }
        text += '\n';
    }
    return text;
}

void set_map_attributes(pugi::xml_node root, const TiledMap& map)
{
    root.append_attribute("version") = kFormatVersion;
    root.append_attribute("orientation") = "orthogonal";
    root.append_attribute("renderorder") = "right-down";
    root.append_attribute("width") = map.width;
    root.append_attribute("height") = map.height;
    root.append_attribute("tilewidth") = map.tile_width;
    root.append_attribute("tileheight") = map.tile_height;
    // Layers are written as one grid each and not as chunks, so the map is declared finite.
    root.append_attribute("infinite") = 0;
    // One past the last id that is given out, as the writers number layers of both kinds in one
    // run: two tile layers and one object layer take 1 to 3, and this is 4.
    root.append_attribute("nextlayerid") = static_cast<long>(map.layers.size() + map.object_layers.size() + 1);
    root.append_attribute("nextobjectid") = next_object_id(map);
}

void add_object_properties(pugi::xml_node node, const TiledObject& object)
{
    // No empty <properties> element is left behind for an object without any.
    if (object.properties.empty())
        return;
    pugi::xml_node properties = node.append_child("properties");
    for (const TiledProperty& one : object.properties) {
        pugi::xml_node property = properties.append_child("property");
        property.append_attribute("name") = one.name.c_str();
        // TMX takes a property without a type as a string, so that type need not be written.
        if (one.type != "string")
            property.append_attribute("type") = one.type.c_str();
        property.append_attribute("value") = one.value.c_str();
    }
}

void add_object(pugi::xml_node layer, const TiledObject& object)
{
    pugi::xml_node node = layer.append_child("object");
    node.append_attribute("id") = object.id;
    if (!object.template_file.empty())
        node.append_attribute("template") = object.template_file.c_str();
    node.append_attribute("name") = object.name.c_str();
    node.append_attribute("type") = object.class_name.c_str();
    // The gid is what marks a tile object, which has no child element for its shape.
    if (object.shape == ObjectShape::tile)
        node.append_attribute("gid") = static_cast<unsigned long>(object.gid);
    // Numbers go through real_text, as those in points_text do, so positions and points are
    // spelled alike. pugixml copies the text, so the temporary string may go at the end of the
    // line.
    node.append_attribute("x") = real_text(object.x).c_str();
    node.append_attribute("y") = real_text(object.y).c_str();
    node.append_attribute("width") = real_text(object.width).c_str();
    node.append_attribute("height") = real_text(object.height).c_str();
    // Rotation and visibility are written just where they differ from what TMX assumes, 0 and
    // visible. The TMJ writer gives both for each object.
    if (object.rotation != 0)
        node.append_attribute("rotation") = real_text(object.rotation).c_str();
    if (!object.visible)
        node.append_attribute("visible") = 0;
    add_object_properties(node, object);
    // The shape is a child element. A rectangle has none, being what an object is when nothing
    // else is said.
    switch (object.shape) {
    case ObjectShape::ellipse: node.append_child("ellipse"); break;
    case ObjectShape::point: node.append_child("point"); break;
    case ObjectShape::polygon:
        node.append_child("polygon").append_attribute("points") = points_text(object).c_str();
        break;
    case ObjectShape::polyline:
        node.append_child("polyline").append_attribute("points") = points_text(object).c_str();
        break;
    case ObjectShape::text:
        // The words are the content of the element, not an attribute; pugixml escapes characters
        // such as < and & when it saves.
        node.append_child("text").append_child(pugi::node_pcdata).set_value(object.text.c_str());
        break;
    case ObjectShape::rectangle:
    case ObjectShape::tile: break;
    }
}

void add_declaration(pugi::xml_document& document)
{
    // Has to be the first node of the document. Without it pugixml would write a declaration of
    // its own, which names no encoding.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
}

std::string saved(const pugi::xml_document& document)
{
    std::ostringstream out;
    // One space for each level of nesting.
    document.save(out, " ", pugi::format_indent);
    return out.str();
}
}  // namespace

// A tileset's grid and its first image, as the attributes and children of
// `root` (a TSX file's root, or a <tileset> a map holds).
void add_tileset_content(pugi::xml_node root, const TiledTileset& tileset)
{
    root.append_attribute("name") = tileset.name.c_str();
    root.append_attribute("tilewidth") = tileset.tile_width;
    root.append_attribute("tileheight") = tileset.tile_height;
    // Spacing, margin and offset are left out when they are 0, which is what TMX takes a missing
    // one to be.
    if (tileset.spacing != 0)
        root.append_attribute("spacing") = tileset.spacing;
    if (tileset.margin != 0)
        root.append_attribute("margin") = tileset.margin;
    root.append_attribute("tilecount") = static_cast<unsigned long>(tileset.tile_count);
    root.append_attribute("columns") = tileset.columns;
    if (tileset.offset_x != 0 || tileset.offset_y != 0) {
        pugi::xml_node offset = root.append_child("tileoffset");
        offset.append_attribute("x") = tileset.offset_x;
        offset.append_attribute("y") = tileset.offset_y;
    }
    if (!tileset.images.empty()) {
        const TiledImage& image = tileset.images.front();
        pugi::xml_node node = root.append_child("image");
        node.append_attribute("source") = image.source.c_str();
        if (!image.trans.empty())
            node.append_attribute("trans") = image.trans.c_str();
        node.append_attribute("width") = image.width;
        node.append_attribute("height") = image.height;
    }
}

std::string write_tsx_tileset(const TiledTileset& tileset)
{
    pugi::xml_document document;
    add_declaration(document);
    pugi::xml_node root = document.append_child("tileset");
    root.append_attribute("version") = kFormatVersion;
    // There is no firstgid here: it depends on the map that uses the tileset, so write_tmx_map
    // adds it to its own element.
    add_tileset_content(root, tileset);
    return saved(document);
}

std::string write_tmx_map(const TiledMap& map)
{
    pugi::xml_document document;
    add_declaration(document);
    pugi::xml_node root = document.append_child("map");
    set_map_attributes(root, map);
    if (!map.properties.empty()) {
        pugi::xml_node properties = root.append_child("properties");
        // Map properties come as names and texts with no type of their own, so property_type works
        // one out from the text. Those of an object keep the type they hold.
        for (const auto& [name, value] : map.properties) {
            pugi::xml_node property = properties.append_child("property");
            property.append_attribute("name") = name.c_str();
            property.append_attribute("type") = property_type(value);
            property.append_attribute("value") = value.c_str();
        }
    }
    for (const TiledTileset& tileset : map.tilesets) {
        pugi::xml_node node = root.append_child("tileset");
        // Written for both kinds of tileset, since the gids in the layers mean nothing without it.
        node.append_attribute("firstgid") = static_cast<unsigned long>(tileset.first_gid);
        // An empty source means the map itself holds the tileset, so its grid and image go here.
        // Otherwise the file it names has them, and repeating them could contradict it.
        if (tileset.source.empty()) {
            add_tileset_content(node, tileset);
            continue;
        }
        node.append_attribute("source") = tileset.source.c_str();
    }
    // Runs on through both loops below, so that no tile layer shares an id with an object layer.
    // set_map_attributes counts on this.
    long id = 1;
    for (const TiledLayer& layer : map.layers) {
        pugi::xml_node node = root.append_child("layer");
        node.append_attribute("id") = id++;
        node.append_attribute("name") = layer.name.c_str();
        node.append_attribute("width") = layer.width;
        node.append_attribute("height") = layer.height;
        pugi::xml_node data = node.append_child("data");
        data.append_attribute("encoding") = "csv";
        // Set as text, in the form that the encoding attribute above announces.
        data.append_child(pugi::node_pcdata).set_value(csv_rows(layer).c_str());
    }
    for (const TiledObjectLayer& layer : map.object_layers) {
        pugi::xml_node node = root.append_child("objectgroup");
        node.append_attribute("id") = id++;
        node.append_attribute("name") = layer.name.c_str();
        for (const TiledObject& object : layer.objects)
            add_object(node, object);
    }
    return saved(document);
}

namespace {
// A tileset the map holds, as TMJ writes it.
nlohmann::ordered_json held_tileset(const TiledTileset& tileset)
{
    // An ordered_json keeps its keys in the order they are added; the plain json type would sort
    // them by name. Spacing and margin are given even when 0, unlike in TMX.
    nlohmann::ordered_json object = {{"firstgid", tileset.first_gid},   {"name", tileset.name},
                                     {"tilewidth", tileset.tile_width}, {"tileheight", tileset.tile_height},
                                     {"spacing", tileset.spacing},      {"margin", tileset.margin},
                                     {"tilecount", tileset.tile_count}, {"columns", tileset.columns}};
    if (tileset.offset_x != 0 || tileset.offset_y != 0)
        object["tileoffset"] = {{"x", tileset.offset_x}, {"y", tileset.offset_y}};
    if (!tileset.images.empty()) {
        const TiledImage& image = tileset.images.front();
        object["image"] = image.source;
        object["imagewidth"] = image.width;
        object["imageheight"] = image.height;
        // TMJ wants the colour with a # in front, which the TMX attribute is written without:
        // "ff00ff" becomes "#ff00ff".
        if (!image.trans.empty())
            object["transparentcolor"] = "#" + image.trans;
    }
    return object;
}
}  // namespace

namespace {
// Gives a property's text as the JSON type its declared type asks for. A number that cannot be
// read is not an error: the text itself is written, so nothing is lost.
nlohmann::ordered_json property_value(const TiledProperty& property)
{
    const std::string& type = property.type;
    const std::string& text = property.value;
    double number = 0;
    std::int64_t whole = 0;
    // Any text but "true" counts as false.
    if (type == "bool")
        return text == "true";
    if (type == "float" && real_from_text(text, number))
        return number;
    // The whole text must be used up, so "12" gives the number 12 and "12px" stays a string. A
    // number past 64 bits sets an error code and stays a string too.
    const auto read = std::from_chars(text.data(), text.data() + text.size(), whole);
    if ((type == "int" || type == "object") && !text.empty() && read.ec == std::errc() &&
        read.ptr == text.data() + text.size())
        return whole;
    return text;
}

nlohmann::ordered_json object_json(const TiledObject& object)
{
    using nlohmann::ordered_json;
    // The double braces make an object with one member; the keys added below follow it in this
    // order.
    ordered_json json = {{"id", object.id}};
    if (!object.template_file.empty())
        json["template"] = object.template_file;
    json["name"] = object.name;
    json["type"] = object.class_name;
    // As in TMX, the gid is what tells a tile object from a rectangle.
    if (object.shape == ObjectShape::tile)
        json["gid"] = object.gid;
    json["x"] = object.x;
    json["y"] = object.y;
    json["width"] = object.width;
    json["height"] = object.height;
    json["rotation"] = object.rotation;
    json["visible"] = object.visible;
    if (!object.properties.empty()) {
        // Made an array by name, as are the other lists below: a default ordered_json is null, and
        // a list with no entries would be written so.
        ordered_json properties = ordered_json::array();
        for (const TiledProperty& property : object.properties)
            properties.push_back(
                {{"name", property.name}, {"type", property.type}, {"value", property_value(property)}});
        json["properties"] = properties;
    }
    // Gathered for any shape, but used just by the polygon and the polyline below.
    ordered_json points = ordered_json::array();
    for (const auto& [x, y] : object.points)
        points.push_back({{"x", x}, {"y", y}});
    // TMJ marks an ellipse or a point with a flag and gives the other shapes a value under their
    // own key; a rectangle has no key at all.
    switch (object.shape) {
    case ObjectShape::ellipse: json["ellipse"] = true; break;
    case ObjectShape::point: json["point"] = true; break;
    case ObjectShape::polygon: json["polygon"] = points; break;
    case ObjectShape::polyline: json["polyline"] = points; break;
    case ObjectShape::text: json["text"] = {{"text", object.text}}; break;
    case ObjectShape::rectangle:
    case ObjectShape::tile: break;
    }
    return json;
}
}  // namespace

std::string write_tmj_map(const TiledMap& map)
{
    using nlohmann::ordered_json;
    ordered_json root;
    root["type"] = "map";
    root["version"] = kFormatVersion;
    root["orientation"] = "orthogonal";
    root["renderorder"] = "right-down";
    root["width"] = map.width;
    root["height"] = map.height;
    root["tilewidth"] = map.tile_width;
    root["tileheight"] = map.tile_height;
    root["infinite"] = false;
    // The same count as in set_map_attributes, and right for the same reason: `id` below gives
    // each layer the next number from 1.
    root["nextlayerid"] = map.layers.size() + map.object_layers.size() + 1;
    root["nextobjectid"] = next_object_id(map);
    if (!map.properties.empty()) {
        ordered_json properties = ordered_json::array();
        for (const auto& [name, value] : map.properties) {
            // The type also decides how the value is written, so that the two agree: "true"
            // becomes a JSON true and "42" a number, while "4.2" stays a string.
            const std::string type = property_type(value);
            ordered_json property = {{"name", name}, {"type", type}};
            if (type == "bool")
                property["value"] = value == "true";
            else if (type == "int")
                property["value"] = std::stol(value);
            else
                property["value"] = value;
            properties.push_back(property);
        }
        root["properties"] = properties;
    }
    ordered_json tilesets = ordered_json::array();
    for (const TiledTileset& tileset : map.tilesets)
        tilesets.push_back(tileset.source.empty()
                               ? held_tileset(tileset)
                               : ordered_json{{"firstgid", tileset.first_gid}, {"source", tileset.source}});
    root["tilesets"] = tilesets;
    ordered_json layers = ordered_json::array();
    long id = 1;
    // The gids go in as a plain array of numbers, row by row, so no encoding or compression is
    // named.
    for (const TiledLayer& layer : map.layers)
        layers.push_back({{"id", id++},
                          {"name", layer.name},
                          {"type", "tilelayer"},
                          {"x", 0},
                          {"y", 0},
                          {"width", layer.width},
                          {"height", layer.height},
                          {"opacity", 1},
                          {"visible", true},
                          {"data", layer.gids}});
    // Goes on with the ids where the tile layers stopped. Tile and object layers are kept in
    // separate lists, so all of the first kind come before the second.
    for (const TiledObjectLayer& layer : map.object_layers) {
        ordered_json objects = ordered_json::array();
        for (const TiledObject& object : layer.objects)
            objects.push_back(object_json(object));
        layers.push_back({{"id", id++},
                          {"name", layer.name},
                          {"type", "objectgroup"},
                          {"draworder", "topdown"},
                          {"x", 0},
                          {"y", 0},
                          {"opacity", 1},
                          {"visible", true},
                          {"objects", objects}});
    }
    root["layers"] = layers;
    // Indents by one space, which puts each gid on a line of its own. dump throws a
    // json::type_error when a string is not valid UTF-8, so a name in another encoding ends the
    // writing here.
    return root.dump(1) + "\n";
}
