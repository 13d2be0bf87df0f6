#include "fuzz_tiled_support.h"

#include "fuzz_support.h"
#include "importtool/bgd_import.h"
#include "importtool/objects_import.h"
#include "tiled/map_reader.h"
#include "tiled/map_writer.h"
#include "tiled/object_templates.h"
#include "tilewright/tilewright.h"

#include <string>

namespace {
// One external tileset, one template of a tile from it and one of a large
// property that every map may name; others cannot be read.
bool load_tileset(const std::string& source, std::string& bytes, std::string&)
{
    if (source == "t.tx") {
        bytes = "<template><tileset firstgid=\"1\" source=\"t.tsx\"/><object name=\"n\" type=\"C\" gid=\"2\" "
                "width=\"8\" height=\"8\"><properties><property name=\"p\" type=\"int\" value=\"1\"/>"
                "</properties></object></template>";
        return true;
    }
    if (source == "big.tx") {  // 4 KB of text laid into each object that names it
        bytes = "<template><object name=\"b\"><properties><property name=\"p\" value=\"" + std::string(4096, 'v') +
                "\"/></properties></object></template>";
        return true;
    }
    if (source != "t.tsx")
        return false;
    bytes = "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"300\"/>";
    return true;
}

// The map's objects, templates resolved, into an objects file that passes
// the reader header's check and holds every object of the map; or refused.
void check_objects(TiledMap map, const ImportedMap& imported)
{
    try {
        resolve_templates(map, "fuzz", load_tileset);
        ObjectsRequest request;
        request.width = imported.width;
        request.height = imported.height;
        std::vector<ListedCell> cells;
        const std::vector<std::uint8_t> file = import_objects(map, request, {}, cells);
        require(tw_objects_check(file.data(), file.size()) == TW_OK, "the objects file fails the reader's check");
        require(tw_objects_count(file.data()) == map.object_count, "the objects file lacks objects of the map");
    } catch (const TiledError& error) {
        require(error.what()[0] != '\0', "a template error without a message");
    } catch (const MapRefused& refusal) {
        require(refusal.what()[0] != '\0', "a refusal without a message");
    }
}

// The map as tiledump --tiled would write it: over the one tileset.
TiledMap as_written(const ImportedMap& imported)
{
    TiledMap map;
    map.width = imported.width;
    map.height = imported.height;
    map.tile_width = imported.cell_width;
    map.tile_height = imported.cell_height;
    map.properties["att"] = imported.att ? "true" : "false";
    map.properties["atl"] = imported.wide_attr ? "16" : "8";
    TiledTileset tileset;
    tileset.source = "t.tsx";
    map.tilesets.push_back(tileset);
    TiledLayer layer;
    layer.name = "cells";
    layer.width = map.width;
    layer.height = map.height;
    for (std::uint8_t byte : imported.raw)
        layer.gids.push_back(byte == 255 ? 0 : byte + 1u);
    map.layers.push_back(layer);
    return map;
}
}  // namespace

// The options a level takes, chosen by the input's size so that every
// input meets one set: flips kept in 8 or 16 bits, ATTR from a property,
// another cell size, the tiles numbered for a cell list.
ImportOptions options_for(std::size_t size)
{
    ImportOptions options;
    const int first = static_cast<int>(size % 14);
    options.flip_bits = FlipBits(first, first + 1, first + 2);
    options.attr_property = size % 2 ? "solid" : "";
    options.cell_width = static_cast<unsigned>(1 + size % 255);
    options.cell_height = 16;
    options.lists_cells = size % 3 == 0;
    return options;
}

// With the level's options, a map imports to a valid BGD file whose header
// has them, or is refused.
void check_with_options(const TiledMap& read, std::size_t size)
{
    const ImportOptions options = options_for(size);
    try {
        const ImportedMap imported = import_bgd(read, options);
        require(tw_bgd_check(imported.bgd.data(), imported.bgd.size()) == TW_OK,
                "the BGD file with options fails the reader's check");
        require(imported.att && imported.cell_width == options.cell_width && imported.cell_height == 16,
                "the header does not have the options' layout");
        require(imported.wide_attr || options.flip_bits.bit(kFlipDiagonal) < 8, "a flip bit past 7 in 8-bit entries");
        for (std::uint8_t cell : imported.raw)
            require(!options.lists_cells || cell == 255 || cell < imported.cells.size(),
                    "a cell index past the cell list");
    } catch (const MapRefused& refusal) {
        require(refusal.what()[0] != '\0', "a refusal without a message");
    }
}

void check_tiled_map(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ImportedMap imported;
    TiledMap read;
    try {
        read = read_tiled_map(bytes, "fuzz", load_tileset);
    } catch (const TiledError& error) {
        require(error.what()[0] != '\0', "a parse error without a message");
        return;
    }
    check_with_options(read, size);
    try {
        imported = import_bgd(read, ImportOptions{});
    } catch (const MapRefused& refusal) {
        require(refusal.what()[0] != '\0', "a refusal without a message");
        return;
    }
    require(imported.bgd.size() == tw_bgd_file_size(imported.bgd.data()), "the BGD file's size is not its header's");
    require(tw_bgd_check(imported.bgd.data(), imported.bgd.size()) == TW_OK, "the BGD file fails the reader's check");
    check_objects(read, imported);
    if (imported.att)
        return;  // ATTR entries from properties need the map's own tilesets
    for (const bool json : {false, true}) {
        const TiledMap written = as_written(imported);
        const std::string text = json ? write_tmj_map(written) : write_tmx_map(written);
        const ImportedMap again = import_bgd(read_tiled_map(text, "written", load_tileset), ImportOptions{});
        require(again.bgd == imported.bgd, "the map written again imports to other bytes");
    }
}
