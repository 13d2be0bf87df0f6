// A tile's place and properties into the twelve values of a description line.
#include "cellimporttool/cell_import.h"

#include "celltool/cel_format.h"
#include "frame/quoted_text.h"
#include "picture/texture_pages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace {
constexpr std::uint32_t kLargestCellCount = 65535;  // NumC is 16 bits
constexpr std::size_t kTpn = 7;                     // in kCellValueNames

std::string size_text(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }

// The tiles across and down the image, as Tiled cuts them.
long columns_in(const TiledTileset& tileset, long width)
{
    return (width - tileset.margin + tileset.spacing) / (tileset.tile_width + tileset.spacing);
}
long rows_in(const TiledTileset& tileset, long height)
{
    return (height - tileset.margin + tileset.spacing) / (tileset.tile_height + tileset.spacing);
}

// The tiles a tileset that writes no tilecount has: as many as its one
// image holds, as Tiled counts them; none without an image or a tile size.
std::uint64_t tiles_in_image(const TiledTileset& tileset, const TilesetImage* image)
{
    if (!image || tileset.images.size() != 1 || tileset.tile_width < 1 || tileset.tile_height < 1)
        return 0;
    const long columns = std::max(columns_in(tileset, image->width), 0L);
    const long rows = std::max(rows_in(tileset, image->height), 0L);
    return static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
}

[[noreturn]] void refuse(const CellTile& cell, const std::string& why)
{
    throw CellRefused(cell.holder + ": tile " + std::to_string(cell.tile) + ": " + why);
}

// No tile stands before the image's edge or over the tile before it, and
// none is larger, or further apart, than any image holds.
void check_margin_and_spacing(const TiledTileset& tileset, const std::string& holder)
{
    constexpr long kLargest = 65535;
    if (tileset.margin < 0 || tileset.spacing < 0 || tileset.margin > kLargest || tileset.spacing > kLargest ||
        tileset.tile_width > kLargest || tileset.tile_height > kLargest)
        throw CellRefused(holder + ": the tileset " + in_quotes(tileset.name) + " gives tiles of " +
                          size_text(tileset.tile_width, tileset.tile_height) + " pixels, a margin of " +
                          std::to_string(tileset.margin) + " and a spacing of " + std::to_string(tileset.spacing) +
                          ": each is from 0 to 65535");
}

// A tileset that cuts its tiles from one image; a refusal for any other.
void check_one_image(const CellTile& cell)
{
    const TiledTileset& tileset = *cell.tileset;
    if (tileset.images.empty())
        throw CellRefused(cell.holder + ": the tileset " + in_quotes(tileset.name) +
                          " has no image, so its tiles have no place in one");
    if (tileset.images.size() > 1 || is_image_collection(tileset))
        throw CellRefused(cell.holder + ": the tileset " + in_quotes(tileset.name) +
                          " is a collection of images, one a tile: a cell is cut from one image, and --pack "
                          "IMAGE.png packs them into one");
    if (tileset.tile_width < 1 || tileset.tile_height < 1)
        throw CellRefused(cell.holder + ": the tileset " + in_quotes(tileset.name) +
                          " gives no tile size to place its tiles by");
    check_margin_and_spacing(tileset, cell.holder);
}

// The texts of a tile's properties of the values' names, and their types,
// found once for its line (null where it has none).
struct FieldTexts {
    std::array<const std::string*, kCellValueCount> text{};
    std::array<const std::string*, kCellValueCount> type{};
};

// The values' names in the order of a property map, each with its value.
const std::array<std::pair<std::string, std::size_t>, kCellValueCount> kSortedNames = [] {
    std::array<std::pair<std::string, std::size_t>, kCellValueCount> names;
    for (std::size_t k = 0; k < kCellValueCount; ++k)
        names[k] = {kCellValueNames[k], k};
    std::sort(names.begin(), names.end());
    return names;
}();

// Each name's entry of a sorted map, in one walk along both.
void find_fields(const std::map<std::string, std::string>& map, std::array<const std::string*, kCellValueCount>& found)
{
    auto entry = map.begin();
    for (const auto& [name, field] : kSortedNames) {
        while (entry != map.end() && entry->first < name)
            ++entry;
        if (entry == map.end())
            return;
        if (entry->first == name)
            found[field] = &entry->second;
    }
}

FieldTexts field_texts(const CellTile& cell)
{
    FieldTexts found;
    const auto values = cell.tileset->tile_properties.find(cell.tile);
    if (values != cell.tileset->tile_properties.end())
        find_fields(values->second, found.text);
    const auto types = cell.tileset->tile_property_types.find(cell.tile);
    if (types != cell.tileset->tile_property_types.end())
        find_fields(types->second, found.type);
    return found;
}

// The tile's property of value `field`'s name as a whole number, or
// `fallback` without one.
long property_or(const CellTile& cell, const FieldTexts& texts, std::size_t field, long fallback)
{
    const std::string* text = texts.text[field];
    if (!text)
        return fallback;
    static const std::string kUntyped = "string";
    const std::string& type = texts.type[field] ? *texts.type[field] : kUntyped;
    std::uint32_t number = 0;
    if (!property_as_number(*text, type, number))
        refuse(cell, "the property " + std::string(kCellValueNames[field]) + " is " + in_quotes(*text) + " (" + type +
                         "); it is a bool, or an int or whole float from 0 to 65535");
    return static_cast<long>(number);
}

// Where a tile stands: its page, and its u and v in the page.
struct TilePlace {
    long u = 0;
    long v = 0;
    long page = 0;
};

// The tile's place in its tileset's image, as Tiled cuts it, in the page
// that holds it; refused where the image holds no such tile or the tile
// straddles a page edge.
// The tile's top left in its tileset's image, as Tiled cuts it; refused
// where the image holds no such tile.
PixelPoint grid_place(const CellTile& cell)
{
    check_one_image(cell);
    const TiledTileset& tileset = *cell.tileset;
    const TilesetImage& image = *cell.image;
    const long columns = std::max(columns_in(tileset, image.width), 0L);
    const long rows = std::max(rows_in(tileset, image.height), 0L);
    if (cell.tile >= static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows))
        refuse(cell, "past the " + std::to_string(columns * rows) + " tiles that " + image.name + " (" +
                         size_text(image.width, image.height) + " pixels) holds" +
                         (cell.packed ? "" : "; a u and a v property of its own place it elsewhere"));
    return {static_cast<std::uint32_t>(tileset.margin +
                                       static_cast<long>(cell.tile % columns) * (tileset.tile_width + tileset.spacing)),
            static_cast<std::uint32_t>(tileset.margin + static_cast<long>(cell.tile / columns) *
                                                            (tileset.tile_height + tileset.spacing))};
}

TilePlace place_of(const CellTile& cell)
{
    const TiledTileset& tileset = *cell.tileset;
    const TilesetImage& image = *cell.image;
    const PixelPoint at = grid_place(cell);
    const long x = at.x;
    const long y = at.y;
    const auto image_width = static_cast<std::uint32_t>(image.width);
    const PixelPoint page = page_origin(page_at(x, y, image_width), image_width);
    const long u = x - page.x;
    const long v = y - page.y;
    if (u + tileset.tile_width > static_cast<long>(kPageSide) || v + tileset.tile_height > static_cast<long>(kPageSide))
        refuse(cell,
               "at x " + std::to_string(x) + ", y " + std::to_string(y) + " of " + image.name +
                   ", it straddles the page edge at " +
                   (u + tileset.tile_width > static_cast<long>(kPageSide) ? "x " + std::to_string(page.x + kPageSide)
                                                                          : "y " + std::to_string(page.y + kPageSide)) +
                   ": a texture page is " + std::to_string(kPageSide) + " x " + std::to_string(kPageSide) +
                   " pixels, and a cell lies within one: --pack IMAGE.png gives it a place in one");
    return {u, v, static_cast<long>(page_at(x, y, image_width))};
}

// Why a value past its field is refused: for a place, where it comes from.
std::string why_past(std::size_t value, bool placed)
{
    if (value < 2)
        return ": where the tile stands in the image; a u and a v property of its own place it elsewhere";
    if (value == kTpn && placed)
        return ": the page where the tile stands in the image (pages of 256 x 256 pixels, left to right, then top "
               "to bottom)";
    return "";
}

// A number's digits after the text, without a string of their own.
void append_number(std::string& text, long number)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, written.ptr);
}

// The cell's line at the end of `text`.
void append_line_of(std::size_t index, const CellTile& cell, std::string& text)
{
    // A tile's own u and v properties win over its place, and its tpn over
    // the page of its place.
    const FieldTexts properties = field_texts(cell);
    long u = property_or(cell, properties, 0, -1);
    long v = property_or(cell, properties, 1, -1);
    long page = property_or(cell, properties, kTpn, -1);
    if (cell.packed && (u >= 0 || v >= 0 || page >= 0))
        refuse(cell, std::string("its own ") +
                         (u >= 0   ? "u"
                          : v >= 0 ? "v"
                                   : "tpn") +
                         " places it in a texture of the game's, and --pack makes the texture: a packed tile takes "
                         "its place from the packing");
    if (cell.packed) {
        if (!is_image_collection(*cell.tileset))  // a collection's tile is its image, checked as packed
            grid_place(cell);
        u = cell.packed->u;
        v = cell.packed->v;
        page = cell.packed->page;
    }
    const bool placed = page < 0 && (u < 0 || v < 0);
    if (u < 0 || v < 0) {
        const TilePlace place = place_of(cell);
        u = u < 0 ? place.u : u;
        v = v < 0 ? place.v : v;
        page = page < 0 ? place.page : page;
    }
    page = std::max(page, 0L);
    append_number(text, static_cast<long>(index));
    char separator = '=';
    for (std::size_t k = 0; k < kCellValueCount; ++k) {
        const long value = k == 0 ? u : k == 1 ? v : k == kTpn ? page : property_or(cell, properties, k, 0);
        const unsigned largest = largest_value(kCellValueFields[k]);
        if (value > static_cast<long>(largest))
            refuse(cell, std::string(kCellValueNames[k]) + " " + std::to_string(value) + " is past 0 to " +
                             std::to_string(largest) + why_past(k, placed));
        text += separator;
        append_number(text, value);
        separator = ',';
    }
    text += '\n';
}
}  // namespace

std::vector<CellTile> every_tile_of(const TiledTileset& tileset, const std::string& holder, const TilesetImage* image)
{
    const bool collection = is_image_collection(tileset);
    const std::uint64_t count = collection                ? tileset.collection_ids.size()
                                : tileset.tile_count != 0 ? tileset.tile_count
                                                          : tiles_in_image(tileset, image);
    if (count > kLargestCellCount)
        throw CellRefused(holder + ": the tileset " + in_quotes(tileset.name) + " has " + std::to_string(count) +
                          " tiles, more than the " + std::to_string(kLargestCellCount) + " cells a CEL file holds");
    std::vector<CellTile> cells;
    for (std::uint32_t at = 0; at < count; ++at)  // a collection's tiles are its ids
        cells.push_back({&tileset, collection ? tileset.collection_ids[at] : at, holder, image, std::nullopt});
    return cells;
}

void check_tileset_image(const TiledTileset& tileset, const std::string& holder, const TilesetImage& image)
{
    if (tileset.images.size() != 1 || tileset.tile_width < 1 || tileset.tile_height < 1)
        return;  // refused where a tile is placed, if one is
    check_margin_and_spacing(tileset, holder);
    const TiledImage& written = tileset.images.front();
    const std::string named = holder + ": the tileset " + in_quotes(tileset.name);
    if ((written.width != 0 && written.width != image.width) || (written.height != 0 && written.height != image.height))
        throw CellRefused(named + " gives its image " + image.name + " as " + size_text(written.width, written.height) +
                          " pixels, but the image is " + size_text(image.width, image.height));
    const long columns = std::max(columns_in(tileset, image.width), 0L);
    if (tileset.columns != 0 && tileset.columns != columns)
        throw CellRefused(named + " has " + std::to_string(tileset.columns) + " columns, but its image " + image.name +
                          " (" + size_text(image.width, image.height) + " pixels) holds " + std::to_string(columns) +
                          " of " + size_text(tileset.tile_width, tileset.tile_height) + " pixels (margin " +
                          std::to_string(tileset.margin) + ", spacing " + std::to_string(tileset.spacing) + ")");
}

std::string description_of(const std::vector<CellTile>& cells)
{
    std::string text;
    for (std::size_t index = 0; index < cells.size(); ++index)
        append_line_of(index, cells[index], text);
    return text;
}
