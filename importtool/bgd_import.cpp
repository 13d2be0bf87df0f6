// From gids to entries: the layers found, each position's tile and flags
// told, the cells indexed (local ids of one tileset, or gid - 1 across
// several), the ATTR entries taken (a layer, a tile property, the flags),
// the bytes packed.
#include "importtool/bgd_import.h"

#include "frame/quoted_text.h"

#include "maptool/bgd_format.h"
#include "tilewright/tilewright.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>

namespace {
// encoded_bgd writes each side of the map as one byte, so 256 would wrap to 0.
constexpr long kMaxMapSide = 255;
constexpr long kMaxTileSide = 255;
// One less than a byte can hold, because 255 stands for a blank position.
constexpr std::uint32_t kMaxCellIndex = 254;
constexpr std::size_t kFlippedTold = 20;  // then how many more

// The option that names a layer of a role ("cells" or "ATTR entries").
const char* option_of_role(const char* role) { return std::string(role) == "cells" ? "--layer" : "--attr-layer"; }

// A place for findings about a whole layer: its path is filled in, and the column, row and object
// stay empty.
FindingPlace in_layer(const TiledMap& map, const TiledLayer& layer) { return {layer_path(map, layer), {}, {}, {}}; }

// A layer's position `at`, rows of `width`.
FindingPlace at_position(const std::string& layer, std::size_t at, long width)
{
    // Position 7 in rows of 5 is column 2, row 1. The width must not be 0, which holds for a
    // position taken from a layer that has tiles.
    const long x = static_cast<long>(at % static_cast<std::size_t>(width));
    const long y = static_cast<long>(at / static_cast<std::size_t>(width));
    return {layer, x, y, {}};
}

FindingPlace at_position(const TiledMap& map, const TiledLayer& layer, std::size_t at)
{
    // The layer is named by its path here, so that layers of the same name in different groups can
    // be told apart in the finding.
    return at_position(layer_path(map, layer), at, layer.width);
}

// A BGD map's position as the map's tile (an infinite map's crop undone).
FindingPlace placed_on_map(const ImportedMap& imported, std::size_t at)
{
    // Starts from the column and row in the BGD map and adds the crop's corner. With left at -16,
    // column 3 of the BGD map is column -13 of the Tiled map.
    FindingPlace place = at_position(imported.layer, at, static_cast<long>(imported.width));
    place.x = *place.x + imported.left;
    place.y = *place.y + imported.top;
    return place;
}

// The position as messages show it, counted from 0: position 7 in rows of 5 reads "(2, 1)". As in
// at_position, the width must not be 0.
std::string position(std::size_t at, long width)
{
    return "(" + std::to_string(at % static_cast<std::size_t>(width)) + ", " +
           std::to_string(at / static_cast<std::size_t>(width)) + ")";
}

// Joins the names with commas, each in quotes. An empty list reads as the bare word none, so a
// message does not end in nothing.
std::string quoted_list(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + in_quotes(name);
    return text.empty() ? "none" : text;
}

// Lists the layers in the map's order, which is also the order that "#N" counts in, so a user can
// work out a number from the message.
std::string layer_names(const TiledMap& map)
{
    std::vector<std::string> names;
    for (const TiledLayer& layer : map.layers)
        names.push_back(layer_path(map, layer));
    return quoted_list(names);
}

// "#N", N from 1: the Nth tile layer; 0 for any other word.
std::size_t layer_position(const std::string& chosen)
{
    // Six characters at most leaves five digits after the "#", which std::stoul can hold without
    // throwing. A longer word such as "#100000" is looked up as a name instead.
    if (chosen.size() < 2 || chosen.size() > 6 || chosen[0] != '#' ||
        chosen.find_first_not_of("0123456789", 1) != std::string::npos)
        return 0;
    // "#12" gives 12. "#0" gives 0, the answer for a word that is no position, so find_layer goes
    // on to look for a layer with that name.
    return std::stoul(chosen.substr(1));
}

// Tries the readings of `chosen` in a fixed order: empty for the first layer, then "#N", then a
// layer's own name, then its path. The role words the message and picks the option named in it.
// The reference returned points into map.layers, so the map must outlive its use.
const TiledLayer& find_layer(const TiledMap& map, const std::string& chosen, const char* role)
{
    if (map.layers.empty())
        refuse_map(FindingKind::no_layer, "the map has no tile layer", {}, option_of_role(role));
    if (chosen.empty())
        return map.layers.front();
    // A position goes before a name, so a layer that is itself called "#2" is not found by that
    // word; it can still be chosen by its own position.
    if (const std::size_t at = layer_position(chosen)) {
        // Positions count from 1, so the number of layers is itself a valid choice: with 3 layers
        // "#3" is the last and "#4" is refused.
        if (at > map.layers.size())
            refuse_map(FindingKind::no_layer,
                       "no tile layer " + chosen + " for the " + role + ": the map has " +
                           std::to_string(map.layers.size()) +
                           (map.layers.size() == 1 ? " tile layer" : " tile layers"),
                       {}, option_of_role(role));
        return map.layers[at - 1];
    }
    // Names are tried over the whole map before any path is. Where two layers share a name, the
    // first in the map's order is taken; a path or "#N" reaches the other.
    for (const TiledLayer& layer : map.layers)
        if (layer.name == chosen)
            return layer;
    for (const TiledLayer& layer : map.layers)
        if (layer_has_path(map, layer, chosen))
            return layer;
    // refuse_map throws, so the function needs no return after this.
    refuse_map(FindingKind::no_layer,
               "no tile layer named " + in_quotes(chosen) + " for the " + role + "; the tile layers are " +
                   layer_names(map),
               {}, option_of_role(role));
}

// Must pass before layout_of and encoded_bgd run, since they cast these sizes to unsigned and then
// to bytes without looking at them again.
void check_map_fits(const TiledMap& map)
{
    // Tested before the infinite flag because import_bgd_layers crops orthogonal maps alone. An
    // infinite isometric map arrives here uncropped and is told about its orientation, the thing
    // that a fixed size would not cure.
    if (map.orientation != "orthogonal")
        refuse_map(FindingKind::not_orthogonal, "the map is " + map.orientation + "; a BGD map is orthogonal");
    // An infinite orthogonal map has been replaced by its cropped copy before this point.
    if (map.infinite)
        refuse_map(FindingKind::map_size, "the map is infinite; a BGD map has a fixed size");
    if (map.width > kMaxMapSide || map.height > kMaxMapSide)
        refuse_map(FindingKind::map_size, "the map is " + std::to_string(map.width) + " x " +
                                              std::to_string(map.height) + " tiles; a BGD map is at most 255 x 255");
    // A side of 0 passes: such a map has no positions, and the loops over them do nothing.
    if (map.width < 0 || map.height < 0)
        refuse_map(FindingKind::map_size, "the map has a negative size");
    // The map's own tile size is tested even where the options give another cell size that
    // layout_of would use in its place.
    if (map.tile_width > kMaxTileSide || map.tile_height > kMaxTileSide || map.tile_width < 0 || map.tile_height < 0)
        refuse_map(FindingKind::cell_size, "the tiles are " + std::to_string(map.tile_width) + " x " +
                                               std::to_string(map.tile_height) +
                                               " pixels; a BGD cell is at most 255 x 255");
}

// Once a layer passes, position `at` means the same column and row in the cells, in the ATTR layer
// and in the map, which lets the later steps index their arrays by one number. It relies on
// check_map_fits having bounded the sides, which keeps the product below small.
void check_layer_fits(const TiledMap& map, const TiledLayer& layer)
{
    if (layer.width != map.width || layer.height != map.height)
        refuse_map(FindingKind::layer_data,
                   "the layer " + in_quotes(layer.name) + " is " + std::to_string(layer.width) + " x " +
                       std::to_string(layer.height) + " tiles, the map " + std::to_string(map.width) + " x " +
                       std::to_string(map.height),
                   in_layer(map, layer));
    // A layer of 20 x 15 must hold 300 gids. Fewer would leave positions without an entry, and the
    // loops that run over gids.size() would not notice.
    if (layer.gids.size() != static_cast<std::size_t>(layer.width * layer.height))
        refuse_map(FindingKind::layer_data, "the layer " + in_quotes(layer.name) + " holds no tile data",
                   in_layer(map, layer));
}

// What a position holds: its tile (null tileset for none) and Tiled's flags.
struct PlacedTile {
    // Points into the map's own tilesets, so the map must outlive the tile. listed_cell_of also
    // relies on this to work out the tileset's index.
    const TiledTileset* tileset = nullptr;
    // The tile's number within its tileset, from 0. It means nothing while the tileset is null,
    // and looks the same as the first tile's.
    std::uint32_t local = 0;
    // The flag bits still at their places in the gid word, ready to be tested against the kGid
    // masks; 0 for a blank.
    std::uint32_t flags = 0;
};

// Why a gid of a tileset is no tile of it: past its count, or an image
// collection's id it does not have.
std::string not_a_tile_of(const TiledTileset& tileset, std::uint32_t local)
{
    if (is_image_collection(tileset))
        return " is the id " + std::to_string(local) + " of the image collection " + in_quotes(tileset.name) +
               ", which has no tile of that id";
    return " is past the " + std::to_string(tileset.tile_count) + " tiles of the tileset " + in_quotes(tileset.name) +
           " (gids " + std::to_string(tileset.first_gid) + " to " +
           std::to_string(tileset.first_gid + tileset.tile_count - 1) + ")";
}

// The tile of a gid, found afresh for every gid so that overlapping
// tilesets read as Tiled reads them.
PlacedTile placed_tile(const TiledMap& map, const TiledLayer& layer, std::size_t at)
{
    PlacedTile tile;
    const std::uint32_t word = layer.gids[at];
    const std::uint32_t gid = word & ~kGidFlipBits;
    if (gid == 0)
        return tile;  // a blank: no tile to flip, whatever the flags say
    tile.flags = word & kGidFlipBits;
    tile.tileset = tileset_of(map, gid);
    if (!tile.tileset) {
        const std::string gid_at = "the gid " + std::to_string(gid) + " at " + position(at, layer.width) +
                                   " of layer " + in_quotes(layer.name);
        const TiledTileset* from = tileset_from(map, gid);
        if (!from)
            refuse_map(FindingKind::unknown_tile, gid_at + " belongs to no tileset of the map",
                       at_position(map, layer, at));
        refuse_map(FindingKind::unknown_tile, gid_at + not_a_tile_of(*from, gid - from->first_gid),
                   at_position(map, layer, at));
    }
    tile.local = gid - tile.tileset->first_gid;
    return tile;
}

// Every flipped position, the first kFlippedTold of them, then how many more.
std::string flipped_positions(const std::vector<std::size_t>& flipped, long width)
{
    // With 23 flipped positions the text names 20 and ends in "and 3 more", which keeps the
    // message readable for a layer full of flips.
    std::string text;
    for (std::size_t i = 0; i < flipped.size() && i < kFlippedTold; ++i)
        text += (i == 0 ? "" : ", ") + position(flipped[i], width);
    if (flipped.size() > kFlippedTold)
        text += " and " + std::to_string(flipped.size() - kFlippedTold) + " more";
    return text;
}

// A layer's tiles; flags only where --flip-bits keeps them, never the
// hexagonal rotation, which an orthogonal map has no use for.
std::vector<PlacedTile> placed_tiles(const TiledMap& map, const TiledLayer& layer, bool keeps_flips)
{
    std::vector<PlacedTile> tiles(layer.gids.size());
    std::vector<std::size_t> flipped;
    for (std::size_t at = 0; at < layer.gids.size(); ++at) {
        tiles[at] = placed_tile(map, layer, at);
        // Refused whether or not flips are kept, as --flip-bits has bits for H, V and D and none
        // for this rotation.
        if (tiles[at].flags & kGidHexagonalFlag)
            refuse_map(FindingKind::hexagonal_rotation,
                       "the tile at " + position(at, layer.width) + " of layer " + in_quotes(layer.name) +
                           " is rotated by 120 degrees, which only a hexagonal map has",
                       at_position(map, layer, at));
        if (tiles[at].flags)
            flipped.push_back(at);
    }
    // Decided after the whole layer has been read, so that one message can count the flipped tiles
    // and list their positions. When this passes without --flip-bits, the tiles returned have no
    // flags left in them.
    if (!flipped.empty() && !keeps_flips)
        refuse_map(FindingKind::flipped_tile,
                   std::to_string(flipped.size()) + (flipped.size() == 1 ? " tile of layer " : " tiles of layer ") +
                       in_quotes(layer.name) + (flipped.size() == 1 ? " is" : " are") + " flipped or rotated, at " +
                       flipped_positions(flipped, layer.width) +
                       "; a BGD entry has no flip: --flip-bits H,V,D keeps the flags in the ATTR entries",
                   at_position(map, layer, flipped.front()), "--flip-bits");
    return tiles;
}

// The map properties that set att and atl when no option does.
void flags_from_properties(const TiledMap& map, ImportedMap& imported)
{
    const auto att = map.properties.find("att");
    if (att != map.properties.end()) {
        // The comparison is exact: "True", "1" or an empty value is refused and not taken as
        // false.
        if (att->second != "true" && att->second != "false")
            refuse_map(FindingKind::map_property,
                       "the map property att is " + in_quotes(att->second) + "; it is true or false");
        // The property can turn ATTR on but cannot turn it off again: a value of false leaves what
        // is already set.
        imported.att = imported.att || att->second == "true";
    }
    const auto atl = map.properties.find("atl");
    if (atl != map.properties.end()) {
        if (atl->second != "8" && atl->second != "16")
            refuse_map(FindingKind::map_property,
                       "the map property atl is " + in_quotes(atl->second) + "; it is 8 or 16");
        // This is a first setting only; layout_of overrides it afterwards when --atl is given or
        // the flip bits need 16 bits.
        imported.wide_attr = atl->second == "16";
    }
}

// Takes each tile's local id as the value, so gid 70 from a tileset starting at 65 gives 5. A
// blank gives 0, the same as a tileset's first tile, and tiles of different tilesets with the same
// local id give the same value. Whether the values fit 8 or 16 bits is left to check_attr_width.
std::vector<std::uint32_t> attr_from_layer(const TiledMap& map, const TiledLayer& layer)
{
    check_layer_fits(map, layer);
    std::vector<std::uint32_t> values(layer.gids.size(), 0);
    for (std::size_t at = 0; at < layer.gids.size(); ++at) {
        const PlacedTile tile = placed_tile(map, layer, at);
        // The id alone would be written, so a flip painted in this layer would be lost without a
        // word. It is refused even with --flip-bits, which takes its flags from the cells' layer.
        if (tile.flags)
            refuse_map(FindingKind::flipped_tile,
                       "the tile at " + position(at, layer.width) + " of the ATTR layer " + in_quotes(layer.name) +
                           " is flipped or rotated; its local id is the ATTR entry",
                       at_position(map, layer, at));
        values[at] = tile.local;
    }
    return values;
}

// The file that holds a tileset, for messages: its own, or the map's.
std::string holder_of(const TiledTileset& tileset)
{
    // An empty source means that the map itself holds the tileset, so there is no file to point
    // the user to and its name has to serve.
    return tileset.source.empty() ? "the tileset " + in_quotes(tileset.name) : tileset.source;
}

// Both lookups use at(), which throws where the tile or the name is absent, so the caller must
// have found the property first, as attr_from_property does. The tile is a local id. A value that
// is not a number in range is refused with its type, since the same text can be good as an int and
// wrong as a string.
std::uint32_t property_value(const TiledTileset& tileset, std::uint32_t tile, const std::string& name)
{
    const std::string& text = tileset.tile_properties.at(tile).at(name);
    const std::string type = property_type_of(tileset, tile, name);
    std::uint32_t value = 0;
    if (!property_as_number(text, type, value))
        refuse_map(FindingKind::attr_property,
                   "the property " + name + " of tile " + std::to_string(tile) + " of " + holder_of(tileset) + " is " +
                       in_quotes(text) + " (" + type + "); it is a bool, or an int or whole float from 0 to 65535",
                   {}, "--attr-property");
    return value;
}

// A property that no tile of the map has is a typo, not a map of zeros.
void check_property_exists(const TiledMap& map, const std::string& name)
{
    // Collected as the search goes, and used only if it ends without a match, to tell the user
    // which tilesets were searched.
    std::vector<std::string> names;
    for (const TiledTileset& tileset : map.tilesets) {
        // One tile that has the property is enough, in any tileset, even one that the layer does
        // not use. The ATTR entries may then still come out as zeros, but the name is known to be
        // right.
        for (const auto& [tile, properties] : tileset.tile_properties)
            if (properties.count(name))
                return;
        names.push_back(tileset.source.empty() ? tileset.name : tileset.source);
    }
    refuse_map(FindingKind::attr_property,
               "no tile of the tilesets " + quoted_list(names) + " has the property " + in_quotes(name), {},
               "--attr-property");
}

// Each position's value of its tile's property `name` (0 where it has none).
std::vector<std::uint32_t> attr_from_property(const std::vector<PlacedTile>& tiles, const std::string& name)
{
    std::vector<std::uint32_t> values(tiles.size(), 0);
    for (std::size_t at = 0; at < tiles.size(); ++at) {
        const TiledTileset* tileset = tiles[at].tileset;
        // A blank has no tile to ask and keeps its 0.
        if (!tileset)
            continue;
        const auto tile = tileset->tile_properties.find(tiles[at].local);
        // The value is read where a position uses the tile, so a bad value on a tile that the
        // layer does not use does not stop the import.
        if (tile != tileset->tile_properties.end() && tile->second.count(name))
            values[at] = property_value(*tileset, tiles[at].local, name);
    }
    return values;
}

// The flags kept in their bits of each ATTR value, which must leave those
// bits to them.
void add_flip_bits(const std::vector<PlacedTile>& tiles, const ImportOptions& options, const std::string& layer,
                   long width, std::vector<std::uint32_t>& attr)
{
    // The bits given to H, V and D together. An ATTR entry may not use them for itself.
    const std::uint32_t mask = options.flip_bits.attr_mask();
    for (std::size_t at = 0; at < tiles.size(); ++at) {
        // Refused even where the tile has no flip, since a reader of the file could not tell the
        // entry's own bit from a flip. With H at bit 7, an entry of 128 is refused.
        if (attr[at] & mask)
            refuse_map(FindingKind::attr_bits,
                       "the ATTR entry " + std::to_string(attr[at]) + " at " + position(at, width) +
                           " has a bit that --flip-bits gives to a flip",
                       at_position(layer, at, width), "--flip-bits");
        // With H at bit 5, an entry of 3 under a tile flipped in H becomes 3 | 32 = 35. A tile
        // turned in Tiled may have several flags, and each sets its own bit.
        for (int flag = 0; flag < kFlipFlagCount; ++flag)
            if (tiles[at].flags & kGidFlagOf[flag])
                attr[at] |= 1u << options.flip_bits.bit(flag);
    }
}

// Must run after the flip bits are in, as they count toward the width too. encoded_bgd narrows the
// values with a cast, so without this check 300 would be written in 8 bits as 44.
void check_attr_width(const std::vector<std::uint32_t>& values, bool wide, const std::string& layer, long width)
{
    const std::uint32_t largest = wide ? 0xFFFF : 0xFF;
    for (std::size_t at = 0; at < values.size(); ++at)
        if (values[at] > largest)
            refuse_map(FindingKind::attr_width,
                       "the ATTR entry " + std::to_string(values[at]) + " at " + position(at, width) +
                           " does not fit " + (wide ? "16" : "8") + " bits",
                       at_position(layer, at, width), "--atl");
}

// Which of the map's tilesets it holds by a name another it holds has too.
std::vector<bool> names_shared(const TiledMap& map)
{
    std::map<std::string, std::size_t> held;  // a name, and how many the map holds by it
    // Tilesets with a file of their own are left out of the count, because the file already tells
    // them apart.
    for (const TiledTileset& tileset : map.tilesets)
        if (tileset.source.empty())
            ++held[tileset.name];
    std::vector<bool> shared;
    // One entry for each tileset in the map's order, so listed_cell_of can index it as it does
    // map.tilesets. With two embedded tilesets named "ground" both are marked, not just the
    // second.
    for (const TiledTileset& tileset : map.tilesets)
        shared.push_back(tileset.source.empty() && held[tileset.name] > 1);
    return shared;
}

// How the cell list names a tile: its tileset's file as listed, and for a
// tileset the map holds its name, and its first gid where another the map
// holds has that name too.
ListedCell listed_cell_of(const TiledMap& map, const PlacedTile& tile, const ImportOptions& options,
                          const std::vector<bool>& shared)
{
    const TiledTileset& tileset = *tile.tileset;
    // The subtraction gives an index only if the tile points into this very map's tilesets. A tile
    // placed from a copy of the map must be passed with that copy.
    const std::size_t index = static_cast<std::size_t>(&tileset - map.tilesets.data());
    ListedCell cell;
    // listed_files, when given, must have one entry per tileset in the map's order, for the index
    // is not checked against its size.
    cell.tileset = options.listed_files.empty() ? tileset.source : options.listed_files[index];
    cell.tile = tile.local;
    // A file and a local id are enough to name the tile. Leaving out the first gid lets the same
    // tile match from a map that numbers its tilesets differently.
    if (!tileset.source.empty())
        return cell;
    cell.name = tileset.name;
    // The first gid is added where the name is not enough, and only there, because it ties the
    // listed cell to this map's numbering.
    if (shared[index])
        cell.first_gid = tileset.first_gid;
    return cell;
}

// A listed tile as the list tells tiles apart, and the first index of each
// tile a list holds.
using CellKey = std::tuple<std::string, std::string, std::uint32_t, std::uint32_t>;

// Covers the same fields that listed_cell_of fills in. Two cells with equal keys are taken as one
// tile and share an index, so a field that tells tiles apart must be in here as well.
CellKey cell_key(const ListedCell& cell) { return {cell.tileset, cell.name, cell.first_gid, cell.tile}; }

std::map<CellKey, std::size_t> listed_indexes(const std::vector<ListedCell>& cells)
{
    std::map<CellKey, std::size_t> listed;
    // emplace keeps the entry that is already there, so a tile listed twice, say at 4 and 9, is
    // found at 4.
    for (std::size_t index = 0; index < cells.size(); ++index)
        listed.emplace(cell_key(cells[index]), index);
    return listed;
}

// Why a frozen list takes no new tile, and the option that would.
std::string frozen_adds_none(const ImportOptions& options)
{
    // Ends a sentence in the callers' messages. A list that came from the map property was not
    // frozen by the user's --frozen, so the text names the cause that applies.
    return options.list_of_the_map ? "the list that the map property tilewright_cell_list names is only read: "
                                     "--cell-list FILE adds to it"
                                   : "--frozen adds none";
}

// The option reported with the finding; its choice must agree with the wording of
// frozen_adds_none.
const char* frozen_option(const ImportOptions& options) { return options.list_of_the_map ? "--cell-list" : "--frozen"; }

// The positions of a layer that use tiles the frozen list does not hold:
// refused, the first named with its tile.
[[noreturn]] void refuse_new_tiles(const TiledMap& map, const std::vector<PlacedTile>& tiles, const TiledLayer& layer,
                                   const std::vector<bool>& is_new, const ImportOptions& options)
{
    // Starts past the end, so the caller must have marked at least one position: without one, the
    // lookup below would read beyond the tiles. listed_cell_indexes makes sure of it before it
    // calls.
    std::size_t first = tiles.size();
    std::size_t count = 0;
    for (std::size_t at = 0; at < tiles.size(); ++at)
        if (is_new[at]) {
            first = std::min(first, at);
            ++count;
        }
    // The tileset is not null here, since blanks are skipped before a position can be marked as
    // new.
    const PlacedTile& tile = tiles[first];
    refuse_map(
        FindingKind::new_tile,
        "the tile " + std::to_string(tile.local) + " of " + holder_of(*tile.tileset) + " at " +
            position(first, layer.width) + " of layer " + in_quotes(layer_path(map, layer)) +
            " has no cell in the cell list, and " + frozen_adds_none(options) +
            (count == 1 ? std::string() : " (" + std::to_string(count) + " positions use tiles new to the list)"),
        at_position(map, layer, first), frozen_option(options));
}

// Where a layer uses more tiles than a list holds: its first position, in
// row order, whose tile has no index below the list's bound (so that Tiled
// can go there).
FindingPlace first_past_the_list(const TiledMap& map, const std::vector<PlacedTile>& tiles, const TiledLayer& layer,
                                 const std::map<std::uint32_t, std::size_t>& index_of)
{
    for (std::size_t at = 0; at < tiles.size(); ++at) {
        if (!tiles[at].tileset)
            continue;
        const auto index = index_of.find(tiles[at].tileset->first_gid + tiles[at].local);
        if (index == index_of.end() || index->second >= kLargestCellList)
            return at_position(map, layer, at);
    }
    return in_layer(map, layer);
}

// The tiles a layer uses as cell indexes: those the list knows at their
// index, the others after them in gid order.
std::vector<std::uint8_t> listed_cell_indexes(const TiledMap& map, const std::vector<PlacedTile>& tiles,
                                              const TiledLayer& layer, const ImportOptions& options,
                                              ImportedMap& imported)
{
    std::map<std::uint32_t, const PlacedTile*> used;  // by gid
    for (const PlacedTile& tile : tiles)
        if (tile.tileset)
            used.emplace(tile.tileset->first_gid + tile.local, &tile);
    imported.cells = options.known_cells;
    std::map<CellKey, std::size_t> listed = listed_indexes(imported.cells);
    const std::vector<bool> shared = names_shared(map);
    std::map<std::uint32_t, std::size_t> index_of;  // by gid; past the list for a tile it lacks
    for (auto used_tile = used.begin(); used_tile != used.end() && imported.cells.size() <= kLargestCellList;
         ++used_tile) {
        const ListedCell cell = listed_cell_of(map, *used_tile->second, options, shared);
        const auto known = listed.find(cell_key(cell));
        index_of[used_tile->first] = known != listed.end() ? known->second : kLargestCellList + 1;
        if (known == listed.end() && !options.frozen) {
            index_of[used_tile->first] = imported.cells.size();
            listed.emplace(cell_key(cell), imported.cells.size());
            imported.cells.push_back(cell);
            ++imported.cells_added;
        }
    }
    if (imported.cells.size() > kLargestCellList)
        refuse_map(
            FindingKind::too_many_cells,
            options.known_cells.empty()
                ? "the layer " + in_quotes(layer_path(map, layer)) + " uses " + std::to_string(used.size()) +
                      " different tiles, more than the " + std::to_string(kLargestCellList) + " cells a BGD map indexes"
                : "the layer " + in_quotes(layer_path(map, layer)) + " uses " + std::to_string(imported.cells_added) +
                      " tiles new to the cell list's " + std::to_string(options.known_cells.size()) +
                      ", more than the " + std::to_string(kLargestCellList) + " cells a BGD map indexes in all",
            first_past_the_list(map, tiles, layer, index_of));
    std::vector<std::uint8_t> raw(tiles.size(), static_cast<std::uint8_t>(kBlankInput));
    std::vector<bool> is_new(tiles.size(), false);
    imported.blanks = 0;
    for (std::size_t at = 0; at < tiles.size(); ++at) {
        if (!tiles[at].tileset) {
            ++imported.blanks;
            continue;
        }
        const std::size_t index = index_of.at(tiles[at].tileset->first_gid + tiles[at].local);
        is_new[at] = index > kLargestCellList;
        raw[at] = static_cast<std::uint8_t>(index);
    }
    if (std::find(is_new.begin(), is_new.end(), true) != is_new.end())
        refuse_new_tiles(map, tiles, layer, is_new, options);
    return raw;
}

// The raw map array: one tileset's local ids, or across several the gid - 1
// (the map's own numbering), each at most 254; 255 for a blank.
std::vector<std::uint8_t> cell_indexes_of(const std::vector<PlacedTile>& tiles, const std::string& layer, long width,
                                          std::size_t& blanks, std::uint32_t& numbered_from)
{
    const TiledTileset* one = nullptr;
    bool several = false;
    for (const PlacedTile& tile : tiles) {
        several = several || (tile.tileset && one && tile.tileset != one);
        one = tile.tileset ? tile.tileset : one;
    }
    std::vector<std::uint8_t> raw(tiles.size(), static_cast<std::uint8_t>(kBlankInput));
    blanks = 0;
    numbered_from = several ? 1 : one ? one->first_gid : 0;
    for (std::size_t at = 0; at < tiles.size(); ++at) {
        if (!tiles[at].tileset) {
            ++blanks;
            continue;
        }
        const std::uint32_t index = several ? tiles[at].tileset->first_gid - 1 + tiles[at].local : tiles[at].local;
        if (index > kMaxCellIndex)
            refuse_map(FindingKind::too_many_cells,
                       "the cell index " + std::to_string(index) + " at " + position(at, width) + " of layer " +
                           in_quotes(layer) + " is above 254, " +
                           (several ? "the last a BGD entry holds (the tile's gid - 1, as it comes from one of several "
                                      "tilesets)"
                                    : "the last a BGD entry holds") +
                           ": --cell-list FILE numbers the tiles the layer uses from 0",
                       at_position(layer, at, width), "--cell-list");
        raw[at] = static_cast<std::uint8_t>(index);
    }
    return raw;
}

// The file's bytes: the header, the entries, then the ATTR block if any.
std::vector<std::uint8_t> encoded_bgd(const ImportedMap& imported, const std::vector<std::uint32_t>& attr)
{
    const std::uint16_t flags =
        static_cast<std::uint16_t>((imported.att ? kAttFlag : 0u) | (imported.wide_attr ? kAtlFlag : 0u));
    // The map's sides fit a byte because check_map_fits has refused larger ones.
    const BgdHeader header = bgd_header(
        static_cast<std::uint8_t>(imported.width), static_cast<std::uint8_t>(imported.height),
        static_cast<std::uint8_t>(imported.cell_width), static_cast<std::uint8_t>(imported.cell_height), flags);
    const std::size_t positions = imported.raw.size();
    // A map of 20 x 15 has 300 positions, so the block takes 600 bytes in 16 bits, 300 in 8, and
    // none with ATTR off.
    const std::size_t attr_size = imported.att ? positions * (imported.wide_attr ? 2 : 1) : 0;
    std::vector<std::uint8_t> bytes(kHeaderSize + positions * kMapEntrySize + attr_size);
    std::copy(header.begin(), header.end(), bytes.begin());
    pack_map_entries(imported.raw.data(), positions, bytes.data() + kHeaderSize);
    // With ATTR off this is the end of the buffer. It is not written to then, as the loop below
    // does not start.
    std::uint8_t* block = bytes.data() + kHeaderSize + positions * kMapEntrySize;
    // With att on and no source of values, the zeros that import_one_layer filled in are written,
    // so the file's size agrees with its flags.
    for (std::size_t at = 0; imported.att && at < positions; ++at) {
        // Low byte first: 0x0123 is stored as 23 01. The narrower cast in the other branch relies
        // on check_attr_width.
        if (imported.wide_attr)
            put_le16(block + 2 * at, static_cast<std::uint16_t>(attr[at]));
        else
            block[at] = static_cast<std::uint8_t>(attr[at]);
    }
    return bytes;
}

// The header's layout: the map's size, the cell size (the options' or the
// map's tiles'), att and atl from the options, else the map's properties;
// kept flips turn ATTR on, in 16 bits when a flag's bit is past 7.
ImportedMap layout_of(const TiledMap& map, const ImportOptions& options)
{
    ImportedMap imported;
    imported.width = static_cast<unsigned>(map.width);
    imported.height = static_cast<unsigned>(map.height);
    // A width or height of 0 in the options means that none was given. Each is decided by itself,
    // so one may come from the options and the other from the map.
    imported.cell_width = options.cell_width ? options.cell_width : static_cast<unsigned>(map.tile_width);
    imported.cell_height = options.cell_height ? options.cell_height : static_cast<unsigned>(map.tile_height);
    // Read before the options are looked at, so that what they set below takes the place of the
    // properties.
    flags_from_properties(map, imported);
    // Naming a source of entries is enough to ask for them, even if the map's att property is
    // false.
    if (!options.attr_layer.empty() || !options.attr_property.empty() || options.flip_bits.keeps())
        imported.att = true;
    // As --atl 8 with such bits is a usage error, so is the map's own atl 8.
    const auto atl = map.properties.find("atl");
    // A conflict only when --atl is absent: --atl 16 overrides the property, which is the way out
    // that the message gives.
    if (options.flip_bits.needs_16_bits() && options.atl == 0 && atl != map.properties.end() && atl->second == "8")
        refuse_map(FindingKind::map_property,
                   "the map property atl is 8, and the flip bits " + options.flip_bits.text() +
                       " need 16-bit ATTR entries (--atl 16 sets them)",
                   {}, "--atl");
    // Comes before the --atl case because a flag at bit 8 or higher has no place in one byte. Flip
    // bits 13,14,15 give 16-bit entries without --atl.
    if (options.flip_bits.needs_16_bits())
        imported.wide_attr = true;
    else if (options.atl != 0)
        imported.wide_attr = options.atl == 16;
    return imported;
}

// A layer's place in a box: its tiles copied to where they stand in it.
TiledLayer placed_in(const TiledLayer& layer, long left, long top, long width, long height)
{
    TiledLayer placed;
    placed.name = layer.name;
    placed.group = layer.group;
    placed.line = layer.line;
    placed.width = width;
    placed.height = height;
    // Filled with gid 0, a blank, so the part of the box that this layer does not cover comes out
    // empty.
    placed.gids.assign(static_cast<std::size_t>(width * height), 0);
    for (long y = 0; y < layer.height; ++y)
        for (long x = 0; x < layer.width; ++x)
            placed.gids[static_cast<std::size_t>((layer.y - top + y) * width + layer.x - left + x)] =
                layer.gids[static_cast<std::size_t>(y * layer.width + x)];
    return placed;
}

// The tile that stretches an infinite map past a BGD map's side: along
// the axis too long, the end tile farther from the mean of all the tiles,
// where a stray tile lies; at the map's own tile, so that Tiled goes there.
FindingPlace stray_tile_of(const TiledMap& map, const std::vector<const TiledLayer*>& layers, bool across)
{
    TileSpread all;
    const TiledLayer* holder = nullptr;
    for (const TiledLayer* layer : layers)
        all.add(layer->spread);
    const TileSpread::Spot stray = all.stray(across);
    // The layer of that tile: the first whose own end it is.
    const auto at_stray = [&stray](const TileSpread::Spot& spot) { return spot.x == stray.x && spot.y == stray.y; };
    for (const TiledLayer* layer : layers) {
        const TileSpread& own = layer->spread;
        if (!holder && own.count != 0 &&
            (at_stray(own.leftmost) || at_stray(own.rightmost) || at_stray(own.topmost) || at_stray(own.bottommost)))
            holder = layer;
    }
    if (all.count == 0)
        return {};
    return {holder ? layer_path(map, *holder) : std::string(), stray.x, stray.y, {}};
}

// An infinite map as the box of the tiles of the layers read (the cells'
// layers, and the ATTR layer when one is named), each placed in it, in that
// order, as Tiled's CSV export crops a layer; the map's other layers are not
// copied.
TiledMap cropped_to_tiles(const TiledMap& map, const std::vector<std::string>& layers, const ImportOptions& options,
                          long& left, long& top)
{
    std::vector<const TiledLayer*> read;
    for (const std::string& layer : layers)
        read.push_back(&find_layer(map, layer, "cells"));
    if (!options.attr_layer.empty())
        read.push_back(&find_layer(map, options.attr_layer, "ATTR entries"));
    TileBox box;
    for (const TiledLayer* layer : read) {
        if (layer->width == 0 || layer->height == 0)
            continue;
        if (layer->gids.empty())
            refuse_map(FindingKind::map_size,
                       "the tiles of the layer " + in_quotes(layer->name) + " of the infinite map span " +
                           std::to_string(layer->width) + " x " + std::to_string(layer->height) +
                           " tiles; a BGD map is at most 255 x 255",
                       stray_tile_of(map, {layer}, layer->width > kMaxMapSide));
        box.add(layer->x, layer->y, layer->width, layer->height);
    }
    if (!box.any)
        refuse_map(FindingKind::map_size,
                   "the infinite map's layer " + in_quotes(read.front()->name) + " holds no tile to crop it to",
                   in_layer(map, *read.front()));
    if (box.width() > kMaxMapSide || box.height() > kMaxMapSide)
        refuse_map(FindingKind::map_size,
                   "the tiles of the layers read span " + std::to_string(box.width()) + " x " +
                       std::to_string(box.height()) + " tiles of the infinite map; a BGD map is at most 255 x 255",
                   stray_tile_of(map, read, box.width() > kMaxMapSide));
    left = box.left;
    top = box.top;
    TiledMap finite;
    finite.format = map.format;
    finite.orientation = map.orientation;
    finite.tile_width = map.tile_width;
    finite.tile_height = map.tile_height;
    finite.properties = map.properties;
    finite.tilesets = map.tilesets;
    finite.groups = map.groups;
    finite.width = box.width();
    finite.height = box.height();
    for (const TiledLayer* layer : read)
        finite.layers.push_back(placed_in(*layer, box.left, box.top, finite.width, finite.height));
    return finite;
}

// A map property's value; empty where the map has none.
std::string map_property(const TiledMap& map, const char* name)
{
    // A property that is there but empty gives the same result as one that is absent, so the
    // callers treat both as not given.
    const auto found = map.properties.find(name);
    return found == map.properties.end() ? std::string() : found->second;
}

// The map properties that stand in for --flip-bits, --attr-layer and
// --attr-property where none of them is given: those set in Tiled first,
// then those tiledump --tiled writes.
ImportOptions with_map_properties(const TiledMap& map, const ImportOptions& given)
{
    // Applying this to its own result changes nothing, as a value already set blocks its property.
    // That matters because import_bgd_layers resolves the options and import_one_layer does so
    // again, and the "#N" set for a cropped ATTR layer must not be replaced.
    ImportOptions options = given;
    if (!options.flip_bits.keeps()) {
        // tilewright_flip_bits goes first where it is not empty, and plain flip_bits is then not
        // read at all. The name is kept so that the message can point at the property used.
        const char* name = map_property(map, "tilewright_flip_bits").empty() ? "flip_bits" : "tilewright_flip_bits";
        const std::string bits = map_property(map, name);
        if (!bits.empty() && !FlipBits::parse(bits, options.flip_bits))
            refuse_map(FindingKind::map_property,
                       "the map property " + std::string(name) + " is " + in_quotes(bits) +
                           "; it is H,V,D, three different bits from 0 to 15",
                       {}, "--flip-bits");
    }
    // Either option given by the user silences both kinds of ATTR property, so the two sources are
    // not mixed. The flip bits are settled above, since they are independent of this.
    if (!options.attr_layer.empty() || !options.attr_property.empty())
        return options;
    const std::string layer = map_property(map, "tilewright_attr_layer");
    const std::string property = map_property(map, "tilewright_attr_property");
    if (!layer.empty() && !property.empty())
        refuse_map(FindingKind::map_property,
                   "the map properties tilewright_attr_layer and tilewright_attr_property both give the ATTR "
                   "entries: one of them");
    // Plain attr_layer is the last choice: it counts only when neither of the tilewright
    // properties is set.
    options.attr_layer = !layer.empty() ? layer : property.empty() ? map_property(map, "attr_layer") : "";
    options.attr_property = property;
    return options;
}

// One layer of a finite map (or a cropped one) into BGD bytes.
ImportedMap import_one_layer(const TiledMap& map, const ImportOptions& given)
{
    check_map_fits(map);
    const ImportOptions options = with_map_properties(map, given);
    const TiledLayer& cells = find_layer(map, options.layer, "cells");
    check_layer_fits(map, cells);
    ImportedMap imported = layout_of(map, options);
    imported.layer = layer_path(map, cells);

    const std::vector<PlacedTile> tiles = placed_tiles(map, cells, options.flip_bits.keeps());
    imported.raw = options.lists_cells
                       ? listed_cell_indexes(map, tiles, cells, options, imported)
                       : cell_indexes_of(tiles, imported.layer, cells.width, imported.blanks, imported.numbered_from);
    std::vector<std::uint32_t> attr(cells.gids.size(), 0);
    if (!options.attr_layer.empty()) {
        imported.att = true;
        const TiledLayer& layer = find_layer(map, options.attr_layer, "ATTR entries");
        imported.attr_layer = layer_path(map, layer);
        attr = attr_from_layer(map, layer);
    } else if (!options.attr_property.empty()) {
        check_property_exists(map, options.attr_property);
        attr = attr_from_property(tiles, options.attr_property);
    }
    if (options.flip_bits.keeps())
        add_flip_bits(tiles, options, imported.layer, cells.width, attr);
    if (imported.att)
        check_attr_width(attr, imported.wide_attr, imported.layer, cells.width);
    imported.bgd = encoded_bgd(imported, attr);
    return imported;
}
// A tile object refused: told by `named`, called only then, since most
// objects are not.
[[noreturn]] void refuse_object(const std::function<ToldObject(std::size_t)>& named, std::size_t at, FindingKind kind,
                                const std::string& what, const char* option = "")
{
    const ToldObject told = named(at);
    refuse_map(kind, told.words + what, told.place, option);
}
}  // namespace

void refuse_map(FindingKind kind, const std::string& why, const FindingPlace& place, const char* option)
{
    // Does not return, so code after a call can count on the condition that was tested. The
    // exception carries the finding, and import_bgd_layers changes its place on the way out when
    // the map was cropped.
    throw MapRefused({kind, why, place, option});
}

ImportedMap import_bgd(const TiledMap& map, const ImportOptions& options)
{
    // One name gives one result, so front() has something to return.
    return import_bgd_layers(map, {options.layer}, options).front();
}

std::vector<ImportedMap> import_bgd_layers(const TiledMap& map, const std::vector<std::string>& layers,
                                           ImportOptions options)
{
    // Must come before the crop: an ATTR layer named by a map property has to be known by then, or
    // it would be left out of the box and of the copy.
    options = with_map_properties(map, options);
    // An infinite map of another orientation goes on to import_one_layer, where check_map_fits
    // refuses it.
    if (map.infinite && map.orientation == "orthogonal") {
        // Cropped once: the layers read, in that order, then the ATTR layer,
        // over the same tilesets (the list names them alike).
        long left = 0;
        long top = 0;
        const TiledMap finite = cropped_to_tiles(map, layers, options, left, top);
        std::vector<std::string> places;
        // The copies are chosen by position because a name would be ambiguous where two of the
        // layers share it; the Nth copy is the Nth layer asked for.
        for (std::size_t at = 1; at <= layers.size(); ++at)
            places.push_back("#" + std::to_string(at));
        // With two layers of cells the ATTR layer is the third copy, "#3".
        if (!options.attr_layer.empty())
            options.attr_layer = "#" + std::to_string(layers.size() + 1);
        std::vector<ImportedMap> imported;
        try {
            // Calls itself with the finite copy, so this branch is taken once and the layers go
            // through the same steps as those of a fixed map.
            imported = import_bgd_layers(finite, places, options);
        } catch (MapRefused& refusal) {
            // Told at the map's own tile, where the crop moved it.
            FindingPlace& place = refusal.finding.place;
            // Findings about the map or a whole layer have no column and stay as they are. With
            // left at -16, a finding at column 3 is moved to column -13.
            if (place.x)
                place = {place.layer, *place.x + left, *place.y + top, place.object};
            // Throws on the same exception, caught by reference, so the changed place goes with
            // it.
            throw;
        }
        // Each result keeps the corner, which placed_on_map adds when check_cell_indexes refuses a
        // position later.
        for (ImportedMap& one : imported) {
            one.left = left;
            one.top = top;
        }
        return imported;
    }
    std::vector<ImportedMap> imported;
    for (const std::string& layer : layers) {
        options.layer = layer;
        imported.push_back(import_one_layer(map, options));
        // Each layer starts from the list the one before it left, so a tile used in several layers
        // has one index in them, and the last result holds the complete list.
        options.known_cells = imported.back().cells;
    }
    return imported;
}

namespace {
// The gid that is cell 0 for the tile objects: the one the imported
// layers all number from; 0 where they number from different gids; with no
// tile in the layers, the map's own: its one tileset's first gid, else 1.
std::uint32_t objects_numbered_from(const TiledMap& map, const std::vector<std::uint32_t>& numbered_from)
{
    std::uint32_t from = 0;
    for (const std::uint32_t layer : numbered_from) {
        if (layer != 0 && from != 0 && layer != from)
            return 0;
        from = layer != 0 ? layer : from;
    }
    if (from != 0)
        return from;
    return map.tilesets.size() == 1 ? map.tilesets.front().first_gid : 1;
}
}  // namespace

std::vector<unsigned> tile_object_cells(const TiledMap& map, const std::vector<std::uint32_t>& gids,
                                        const ImportOptions& options, const std::vector<std::uint32_t>& numbered_from,
                                        std::vector<ListedCell>& cells,
                                        const std::function<ToldObject(std::size_t)>& named)
{
    const std::uint32_t from = objects_numbered_from(map, numbered_from);
    std::vector<unsigned> indexes(gids.size(), TW_NO_CELL);
    const std::vector<bool> shared = names_shared(map);
    std::map<CellKey, std::size_t> listed = listed_indexes(cells);
    // By first gid, searched: a map of many tilesets and many objects is
    // read in n log n.
    std::vector<const TiledTileset*> by_first_gid;
    for (const TiledTileset& tileset : map.tilesets)
        by_first_gid.push_back(&tileset);
    std::stable_sort(by_first_gid.begin(), by_first_gid.end(),
                     [](const TiledTileset* a, const TiledTileset* b) { return a->first_gid < b->first_gid; });
    for (std::size_t at = 0; at < gids.size(); ++at) {
        const std::uint32_t gid = gids[at] & ~kGidFlipBits;
        if (gid == 0)
            continue;
        const auto after = std::upper_bound(by_first_gid.begin(), by_first_gid.end(), gid,
                                            [](std::uint32_t g, const TiledTileset* t) { return g < t->first_gid; });
        PlacedTile tile;
        tile.tileset = after == by_first_gid.begin() ? nullptr : *(after - 1);
        if (tile.tileset && !holds_tile(*tile.tileset, gid - tile.tileset->first_gid))
            tile.tileset = nullptr;
        if (!tile.tileset)
            refuse_object(named, at, FindingKind::unknown_tile,
                          " is the gid " + std::to_string(gid) + ", of no tileset of the map");
        tile.local = gid - tile.tileset->first_gid;
        if (!options.lists_cells) {
            if (from == 0)
                refuse_object(named, at, FindingKind::too_many_cells,
                              " is the gid " + std::to_string(gid) +
                                  ", and the layers imported number their tiles from different gids: --cell-list "
                                  "FILE numbers every tile of the run in one list",
                              "--cell-list");
            if (from != 1 && tile.tileset->first_gid != from)
                refuse_object(named, at, FindingKind::too_many_cells,
                              " is a tile of " + holder_of(*tile.tileset) +
                                  ", and the layers imported number the tiles of another tileset alone: --cell-list "
                                  "FILE numbers the tiles of several tilesets",
                              "--cell-list");
            const std::uint32_t index = gid - from;
            if (index >= TW_NO_CELL)
                refuse_object(named, at, FindingKind::too_many_cells,
                              " is the gid " + std::to_string(gid) +
                                  ", past the cells an objects file numbers: --cell-list FILE numbers the tiles used "
                                  "from 0",
                              "--cell-list");
            indexes[at] = index;
            continue;
        }
        const ListedCell cell = listed_cell_of(map, tile, options, shared);
        const auto known = listed.find(cell_key(cell));
        if (known != listed.end()) {
            indexes[at] = static_cast<unsigned>(known->second);
            continue;
        }
        if (options.frozen)
            refuse_object(named, at, FindingKind::new_tile,
                          " is the tile " + std::to_string(tile.local) + " of " + holder_of(*tile.tileset) +
                              ", which has no cell in the cell list, and " + frozen_adds_none(options),
                          frozen_option(options));
        if (cells.size() == kLargestCellList)
            refuse_object(named, at, FindingKind::too_many_cells,
                          " adds a tile to the cell list's " + std::to_string(cells.size()) + ", more than the " +
                              std::to_string(kLargestCellList) + " cells a BGD map indexes in all");
        listed.emplace(cell_key(cell), cells.size());
        indexes[at] = static_cast<unsigned>(cells.size());
        cells.push_back(cell);
    }
    return indexes;
}

// Compares an imported map with the CEL file it is to be drawn from: first that each index has a
// cell there, then that both have the same cell size. It needs the finished map, with raw filled
// and the crop's corner set, so that a refusal is placed on the right tile.
void check_cell_indexes(const ImportedMap& imported, const CelCells& cel, const std::string& cel_name)
{
    // Cells count from 0: with 40 cells, index 39 passes and 40 is refused. The value 255 is a
    // blank and needs no cell.
    for (std::size_t at = 0; at < imported.raw.size(); ++at)
        if (imported.raw[at] != 255 && imported.raw[at] >= cel.count)
            refuse_map(FindingKind::cell_past_cel,
                       "the cell index " + std::to_string(imported.raw[at]) + " at " + position(at, imported.width) +
                           " is not below the " + std::to_string(cel.count) + " cells of " + cel_name,
                       placed_on_map(imported, at), "--cells");
    if (imported.cell_width != cel.width || imported.cell_height != cel.height)
        refuse_map(FindingKind::cell_size,
                   "the cells are " + std::to_string(imported.cell_width) + " x " +
                       std::to_string(imported.cell_height) + " pixels, those of " + cel_name + " " +
                       std::to_string(cel.width) + " x " + std::to_string(cel.height) +
                       ": --cell-width and --cell-height set the map's",
                   {}, "--cell-width");
}
