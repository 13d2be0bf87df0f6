// From gids to entries: one tileset, no flips, indexes below 255; the
// layers found, the cells indexed, the ATTR entries taken, the bytes packed.
#include "importtool/bgd_import.h"

#include "frame/quoted_text.h"

#include "maptool/bgd_format.h"
#include "tilewright/tilewright.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr long kMaxMapSide = 255;
constexpr long kMaxTileSide = 255;
constexpr std::uint32_t kMaxCellIndex = 254;

[[noreturn]] void refuse(const std::string& why) { throw MapRefused(why); }

std::string position(std::size_t at, long width)
{
    return "(" + std::to_string(at % static_cast<std::size_t>(width)) + ", " +
           std::to_string(at / static_cast<std::size_t>(width)) + ")";
}

std::string layer_names(const TiledMap& map)
{
    std::string names;
    for (const TiledLayer& layer : map.layers)
        names += (names.empty() ? "" : ", ") + in_quotes(layer.name);
    return names.empty() ? "none" : names;
}

const TiledLayer& find_layer(const TiledMap& map, const std::string& name, const char* role)
{
    if (map.layers.empty())
        refuse("the map has no tile layer");
    if (name.empty())
        return map.layers.front();
    for (const TiledLayer& layer : map.layers)
        if (layer.name == name)
            return layer;
    refuse("no tile layer named " + in_quotes(name) + " for the " + role + "; the tile layers are " + layer_names(map));
}

void check_map_fits(const TiledMap& map)
{
    if (map.orientation != "orthogonal")
        refuse("the map is " + map.orientation + "; a BGD map is orthogonal");
    if (map.infinite)
        refuse("the map is infinite; a BGD map has a fixed size");
    if (map.width > kMaxMapSide || map.height > kMaxMapSide)
        refuse("the map is " + std::to_string(map.width) + " x " + std::to_string(map.height) +
               " tiles; a BGD map is at most 255 x 255");
    if (map.width < 0 || map.height < 0)
        refuse("the map has a negative size");
    if (map.tile_width > kMaxTileSide || map.tile_height > kMaxTileSide || map.tile_width < 0 || map.tile_height < 0)
        refuse("the tiles are " + std::to_string(map.tile_width) + " x " + std::to_string(map.tile_height) +
               " pixels; a BGD cell is at most 255 x 255");
}

void check_layer_fits(const TiledMap& map, const TiledLayer& layer)
{
    if (layer.width != map.width || layer.height != map.height)
        refuse("the layer " + in_quotes(layer.name) + " is " + std::to_string(layer.width) + " x " +
               std::to_string(layer.height) + " tiles, the map " + std::to_string(map.width) + " x " +
               std::to_string(map.height));
    if (layer.gids.size() != static_cast<std::size_t>(layer.width * layer.height))
        refuse("the layer " + in_quotes(layer.name) + " holds no tile data");
}

// The local id of a gid (not 0), and its tileset: no flips, a tileset that
// holds it, found afresh for every gid so that overlapping tilesets read as
// Tiled reads them.
std::uint32_t local_id(const TiledMap& map, const TiledLayer& layer, std::size_t at, const TiledTileset*& tileset)
{
    const std::uint32_t gid = layer.gids[at];
    if (gid & kGidFlipBits)
        refuse("the tile at " + position(at, layer.width) + " of layer " + in_quotes(layer.name) +
               " is flipped or rotated; a BGD entry has no flip");
    tileset = tileset_of(map, gid);
    if (!tileset)
        refuse("the gid " + std::to_string(gid) + " at " + position(at, layer.width) + " of layer " +
               in_quotes(layer.name) + " belongs to no tileset of the map");
    return gid - tileset->first_gid;
}

// The map properties that set att and atl when no option does.
void flags_from_properties(const TiledMap& map, ImportedMap& imported)
{
    const auto att = map.properties.find("att");
    if (att != map.properties.end()) {
        if (att->second != "true" && att->second != "false")
            refuse("the map property att is " + in_quotes(att->second) + "; it is true or false");
        imported.att = imported.att || att->second == "true";
    }
    const auto atl = map.properties.find("atl");
    if (atl != map.properties.end()) {
        if (atl->second != "8" && atl->second != "16")
            refuse("the map property atl is " + in_quotes(atl->second) + "; it is 8 or 16");
        imported.wide_attr = atl->second == "16";
    }
}

std::vector<std::uint32_t> attr_from_layer(const TiledMap& map, const TiledLayer& layer)
{
    check_layer_fits(map, layer);
    std::vector<std::uint32_t> values(layer.gids.size(), 0);
    const TiledTileset* tileset = nullptr;
    for (std::size_t at = 0; at < layer.gids.size(); ++at) {
        if (layer.gids[at] != 0)
            values[at] = local_id(map, layer, at, tileset);
    }
    return values;
}

std::uint32_t property_value(const std::string& text, const std::string& name, std::uint32_t tile)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 0xFFFFFFFFLL)
        refuse("the property " + name + " of tile " + std::to_string(tile) + " is " + in_quotes(text) +
               ", not a whole number from 0");
    return static_cast<std::uint32_t>(value);
}

void check_attr_width(const std::vector<std::uint32_t>& values, bool wide, long width)
{
    const std::uint32_t largest = wide ? 0xFFFF : 0xFF;
    for (std::size_t at = 0; at < values.size(); ++at)
        if (values[at] > largest)
            refuse("the ATTR entry " + std::to_string(values[at]) + " at " + position(at, width) + " does not fit " +
                   (wide ? "16" : "8") + " bits");
}
}  // namespace

namespace {
// The cells of a map: the raw map array (a cell index, or 255 for a blank),
// the one tileset they come from, how many are blank.
struct CellIndexes {
    std::vector<std::uint8_t> raw;
    const TiledTileset* tileset = nullptr;
    std::size_t blanks = 0;
};

CellIndexes cell_indexes_of(const TiledMap& map, const TiledLayer& cells)
{
    CellIndexes indexes;
    indexes.raw.assign(cells.gids.size(), static_cast<std::uint8_t>(kBlankInput));
    for (std::size_t at = 0; at < cells.gids.size(); ++at) {
        if (cells.gids[at] == 0) {
            ++indexes.blanks;
            continue;
        }
        const TiledTileset* tileset = nullptr;
        const std::uint32_t index = local_id(map, cells, at, tileset);
        if (indexes.tileset && tileset != indexes.tileset)
            refuse("the cells come from the tilesets " + in_quotes(indexes.tileset->name) + " and, at " +
                   position(at, cells.width) + ", " + in_quotes(tileset->name) + "; a BGD map indexes one cell set");
        indexes.tileset = tileset;
        if (index > kMaxCellIndex)
            refuse("the cell index " + std::to_string(index) + " at " + position(at, cells.width) +
                   " is above 254, the last a BGD entry holds");
        indexes.raw[at] = static_cast<std::uint8_t>(index);
    }
    return indexes;
}

// The ATTR layer: the option's, or else the map property attr_layer's
// (tiledump --tiled writes it), unless a property gives the entries.
std::string attr_layer_of(const TiledMap& map, const ImportOptions& options)
{
    const auto named = map.properties.find("attr_layer");
    if (options.attr_layer.empty() && options.attr_property.empty() && named != map.properties.end())
        return named->second;
    return options.attr_layer;
}

// Each cell's value of the tile property `name` (0 where it has none).
std::vector<std::uint32_t> attr_from_property(const CellIndexes& indexes, const std::string& name)
{
    std::vector<std::uint32_t> values(indexes.raw.size(), 0);
    for (std::size_t at = 0; at < indexes.raw.size(); ++at) {
        if (indexes.raw[at] == kBlankInput)
            continue;
        const auto tile = indexes.tileset->tile_properties.find(indexes.raw[at]);
        if (tile == indexes.tileset->tile_properties.end())
            continue;
        const auto value = tile->second.find(name);
        if (value != tile->second.end())
            values[at] = property_value(value->second, name, indexes.raw[at]);
    }
    return values;
}

// The file's bytes: the header, the entries, then the ATTR block if any.
std::vector<std::uint8_t> encoded_bgd(const ImportedMap& imported, const std::vector<std::uint32_t>& attr)
{
    const std::uint16_t flags =
        static_cast<std::uint16_t>((imported.att ? kAttFlag : 0u) | (imported.wide_attr ? kAtlFlag : 0u));
    const BgdHeader header = bgd_header(
        static_cast<std::uint8_t>(imported.width), static_cast<std::uint8_t>(imported.height),
        static_cast<std::uint8_t>(imported.cell_width), static_cast<std::uint8_t>(imported.cell_height), flags);
    const std::size_t positions = imported.raw.size();
    const std::size_t attr_size = imported.att ? positions * (imported.wide_attr ? 2 : 1) : 0;
    std::vector<std::uint8_t> bytes(kHeaderSize + positions * kMapEntrySize + attr_size);
    std::copy(header.begin(), header.end(), bytes.begin());
    pack_map_entries(imported.raw.data(), positions, bytes.data() + kHeaderSize);
    std::uint8_t* block = bytes.data() + kHeaderSize + positions * kMapEntrySize;
    for (std::size_t at = 0; imported.att && at < positions; ++at) {
        if (imported.wide_attr)
            put_le16(block + 2 * at, static_cast<std::uint16_t>(attr[at]));
        else
            block[at] = static_cast<std::uint8_t>(attr[at]);
    }
    return bytes;
}
}  // namespace

ImportedMap import_bgd(const TiledMap& map, const ImportOptions& options)
{
    check_map_fits(map);
    const TiledLayer& cells = find_layer(map, options.layer, "cells");
    check_layer_fits(map, cells);
    ImportedMap imported;
    imported.layer = cells.name;
    imported.width = static_cast<unsigned>(map.width);
    imported.height = static_cast<unsigned>(map.height);
    imported.cell_width = static_cast<unsigned>(map.tile_width);
    imported.cell_height = static_cast<unsigned>(map.tile_height);
    flags_from_properties(map, imported);
    if (!options.attr_layer.empty() || !options.attr_property.empty())
        imported.att = true;
    if (options.atl != 0)
        imported.wide_attr = options.atl == 16;

    CellIndexes indexes = cell_indexes_of(map, cells);
    imported.blanks = indexes.blanks;
    std::vector<std::uint32_t> attr(cells.gids.size(), 0);
    const std::string attr_layer = attr_layer_of(map, options);
    if (!attr_layer.empty()) {
        imported.att = true;
        attr = attr_from_layer(map, find_layer(map, attr_layer, "ATTR entries"));
    } else if (!options.attr_property.empty()) {
        attr = attr_from_property(indexes, options.attr_property);
    }
    if (imported.att)
        check_attr_width(attr, imported.wide_attr, cells.width);
    imported.raw = std::move(indexes.raw);
    imported.bgd = encoded_bgd(imported, attr);
    return imported;
}

void check_cell_indexes(const ImportedMap& imported, unsigned cell_count, const std::string& cel_name)
{
    for (std::size_t at = 0; at < imported.raw.size(); ++at)
        if (imported.raw[at] != 255 && imported.raw[at] >= cell_count)
            refuse("the cell index " + std::to_string(imported.raw[at]) + " at " + position(at, imported.width) +
                   " is not below the " + std::to_string(cell_count) + " cells of " + cel_name);
}
