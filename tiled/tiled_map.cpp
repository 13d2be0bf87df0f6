// The tileset of a gid.
#include "tiled/tiled_map.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

const TiledTileset* tileset_from(const TiledMap& map, std::uint32_t gid)
{
    const std::uint32_t plain = gid & ~kGidFlipBits;
    const TiledTileset* found = nullptr;
    for (const TiledTileset& tileset : map.tilesets)
        if (tileset.first_gid <= plain && (!found || tileset.first_gid > found->first_gid))
            found = &tileset;
    return found;
}

const TiledTileset* tileset_of(const TiledMap& map, std::uint32_t gid)
{
    const TiledTileset* found = tileset_from(map, gid);
    const std::uint32_t plain = gid & ~kGidFlipBits;
    if (found && plain - found->first_gid >= found->tile_count && found->tile_count != 0)
        return nullptr;
    return found;
}

bool property_as_number(const std::string& text, const std::string& type, std::uint32_t& value)
{
    if (type == "bool") {
        value = text == "true" ? 1 : 0;
        return text == "true" || text == "false";
    }
    if (type != "int" && type != "float")
        return false;
    if (type == "int") {  // digits alone: read as a whole number
        const char* end = text.data() + text.size();
        unsigned long number = 0;
        const auto read = std::from_chars(text.data(), end, number);
        if (text.empty() || text[0] == '-' || text[0] == '+' || read.ec != std::errc() || read.ptr != end ||
            number > 65535)
            return false;
        value = static_cast<std::uint32_t>(number);
        return true;
    }
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(number >= 0 && number <= 65535) || std::floor(number) != number)
        return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

std::string property_type_of(const TiledTileset& tileset, std::uint32_t tile, const std::string& name)
{
    const auto types = tileset.tile_property_types.find(tile);
    if (types == tileset.tile_property_types.end() || !types->second.count(name))
        return "string";
    return types->second.at(name);
}

std::string larger_than_any(const std::string& what)
{
    return "is larger than " + std::to_string(kLargestTiledFile) + " bytes, more than any " + what + " that is read";
}

std::string layer_path(const TiledMap& map, const TiledLayer& layer)
{
    std::string path = layer.name;
    for (int group = layer.group; group >= 0; group = map.groups[static_cast<std::size_t>(group)].parent)
        path = map.groups[static_cast<std::size_t>(group)].name + "/" + path;
    return path;
}

bool layer_has_path(const TiledMap& map, const TiledLayer& layer, const std::string& path)
{
    // From the end: the layer's name, then each group's with its "/".
    std::size_t end = path.size();
    const auto ends_with_part = [&](const std::string& part) {
        if (part.size() > end || path.compare(end - part.size(), part.size(), part) != 0)
            return false;
        end -= part.size();
        return true;
    };
    if (!ends_with_part(layer.name))
        return false;
    for (int group = layer.group; group >= 0; group = map.groups[static_cast<std::size_t>(group)].parent)
        if (end == 0 || path[--end] != '/' || !ends_with_part(map.groups[static_cast<std::size_t>(group)].name))
            return false;
    return end == 0;
}
