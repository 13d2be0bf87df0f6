// A tile's place and properties into the twelve values of a description line.
#include "cellimporttool/cell_import.h"

#include "celltool/cel_format.h"
#include "frame/quoted_text.h"

namespace {
constexpr std::uint32_t kLargestCellCount = 65535;  // NumC is 16 bits

[[noreturn]] void refuse(const CellTile& cell, const std::string& why)
{
    throw CellRefused(cell.holder + ": tile " + std::to_string(cell.tile) + ": " + why);
}

// A tileset that cuts its tiles from one image; a refusal for any other.
void check_one_image(const CellTile& cell)
{
    const TiledTileset& tileset = *cell.tileset;
    if (tileset.images.empty())
        throw CellRefused(cell.holder + ": the tileset " + in_quotes(tileset.name) +
                          " has no image, so its tiles have no place in one");
    if (tileset.images.size() > 1)
        throw CellRefused(cell.holder + ": the tileset " + in_quotes(tileset.name) +
                          " is a collection of images, one a tile: a cell is cut from one image");
    if (tileset.columns < 1 || tileset.tile_width < 1 || tileset.tile_height < 1)
        throw CellRefused(cell.holder + ": the tileset " + in_quotes(tileset.name) +
                          " gives no columns or tile size to place its tiles by");
}

// The tile's property `name` as a whole number, or `fallback` without one.
long property_or(const CellTile& cell, const char* name, long fallback)
{
    const auto tile = cell.tileset->tile_properties.find(cell.tile);
    if (tile == cell.tileset->tile_properties.end() || !tile->second.count(name))
        return fallback;
    const std::string& text = tile->second.at(name);
    const std::string type = property_type_of(*cell.tileset, cell.tile, name);
    std::uint32_t value = 0;
    if (!property_as_number(text, type, value))
        refuse(cell, "the property " + std::string(name) + " is " + in_quotes(text) + " (" + type +
                         "); it is a bool, or an int or whole float from 0 to 65535");
    return static_cast<long>(value);
}

// The tile's place in its tileset's image, as Tiled cuts it.
void place_of(const CellTile& cell, long& u, long& v)
{
    const TiledTileset& tileset = *cell.tileset;
    const long column = static_cast<long>(cell.tile % static_cast<std::uint32_t>(tileset.columns));
    const long row = static_cast<long>(cell.tile / static_cast<std::uint32_t>(tileset.columns));
    u = tileset.margin + column * (tileset.tile_width + tileset.spacing);
    v = tileset.margin + row * (tileset.tile_height + tileset.spacing);
}

std::string line_of(std::size_t index, const CellTile& cell)
{
    // A tile's own u and v properties win over its place.
    long u = property_or(cell, "u", -1);
    long v = property_or(cell, "v", -1);
    if (u < 0 || v < 0) {
        check_one_image(cell);
        long place_u = 0;
        long place_v = 0;
        place_of(cell, place_u, place_v);
        u = u < 0 ? place_u : u;
        v = v < 0 ? place_v : v;
    }
    std::string line = std::to_string(index);
    char separator = '=';
    for (std::size_t k = 0; k < kCellValueCount; ++k) {
        const long value = k == 0 ? u : k == 1 ? v : property_or(cell, kCellValueNames[k], 0);
        const unsigned largest = largest_value(kCellValueFields[k]);
        if (value > static_cast<long>(largest))
            refuse(cell, std::string(kCellValueNames[k]) + " " + std::to_string(value) + " is past 0 to " +
                             std::to_string(largest) +
                             (k < 2 ? ": where the tile stands in the image; a u and a v property of its own "
                                      "place it elsewhere"
                                    : ""));
        line += separator + std::to_string(value);
        separator = ',';
    }
    return line + "\n";
}
}  // namespace

std::vector<CellTile> every_tile_of(const TiledTileset& tileset, const std::string& holder)
{
    if (tileset.tile_count > kLargestCellCount)
        throw CellRefused(holder + ": the tileset " + in_quotes(tileset.name) + " has " +
                          std::to_string(tileset.tile_count) + " tiles, more than the " +
                          std::to_string(kLargestCellCount) + " cells a CEL file holds");
    std::vector<CellTile> cells;
    for (std::uint32_t tile = 0; tile < tileset.tile_count; ++tile)
        cells.push_back({&tileset, tile, holder});
    return cells;
}

std::string description_of(const std::vector<CellTile>& cells)
{
    std::string text;
    for (std::size_t index = 0; index < cells.size(); ++index)
        text += line_of(index, cells[index]);
    return text;
}
