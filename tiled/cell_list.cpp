// The cell list through nlohmann-json.
#include "tiled/cell_list.h"

#include "frame/quoted_text.h"
#include "tiled/json_bounded.h"
#include "tiled/tiled_map.h"

#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

[[noreturn]] void fail(const std::string& file, const std::string& what) { throw TiledError(file, 0, what); }

// Checks one entry and turns it into a cell; anything unexpected throws, so a returned cell has a
// tileset name and a tile id in range.
ListedCell cell_of(const json& entry, std::size_t index, const std::string& file)
{
    const std::string where = "cell " + std::to_string(index) + ": ";
    // The order matters: a constant json object may be indexed only by a key it has, so `contains`
    // comes before each lookup. The parser keeps -1 as a signed number and 1.0 as a float, so both
    // fail the unsigned test. The range is checked on 64 bits, before the cast could cut a large
    // id down.
    if (!entry.is_object() || !entry.contains("tileset") || !entry["tileset"].is_string() || !entry.contains("tile") ||
        !entry["tile"].is_number_unsigned() || entry["tile"].get<std::uint64_t>() >= (kGidFlipBits >> 4))
        fail(file, where + "not an object with a \"tileset\" name and a \"tile\" id from 0");
    ListedCell cell;
    cell.tileset = entry["tileset"].get<std::string>();
    cell.tile = static_cast<std::uint32_t>(entry["tile"].get<std::uint64_t>());
    if (entry.contains("name")) {
        if (!entry["name"].is_string())
            fail(file, where + "a \"name\" that is not a string");
        cell.name = entry["name"].get<std::string>();
    }
    if (entry.contains("firstgid")) {
        const json& gid = entry["firstgid"];
        // Needs the name read above: a first gid only tells apart tilesets of one map, so it is
        // refused beside a missing or empty name.
        if (cell.name.empty() || !gid.is_number_unsigned() || gid.get<std::uint64_t>() < 1 ||
            gid.get<std::uint64_t>() >= (kGidFlipBits >> 4))
            fail(file, where + "a \"firstgid\" that is not a gid from 1 beside a \"name\"");
        cell.first_gid = static_cast<std::uint32_t>(gid.get<std::uint64_t>());
    }
    if (cell.tileset.empty())
        fail(file, where + "an empty \"tileset\" name");
    // A NUL would cut the name short where the file is opened.
    if (cell.tileset.find('\0') != std::string::npos)
        fail(file, where + "a \"tileset\" name with a NUL in it: " + in_quotes(cell.tileset));
    return cell;
}
}  // namespace

std::string write_cell_list(const std::vector<ListedCell>& cells, const std::string& file_name)
{
    std::string text = "{\"cells\": [";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The ordered kind keeps keys as they are added, so each line reads tileset, name,
        // firstgid, tile; the plain kind would sort them.
        ordered_json entry = {{"tileset", cells[i].tileset}};
        if (!cells[i].name.empty())
            entry["name"] = cells[i].name;
        if (cells[i].first_gid != 0)
            entry["firstgid"] = cells[i].first_gid;
        entry["tile"] = cells[i].tile;
        try {
            // The separator goes before each entry, so no comma follows the last one.
            text += (i == 0 ? "\n " : ",\n ") + entry.dump();
        } catch (const json::type_error&) {  // a name that is no UTF-8
            // `dump` throws for text that is not UTF-8; the error is turned into a TiledError that
            // quotes the names.
            fail(file_name, "cell " + std::to_string(i) + ": the tileset " + in_quotes(cells[i].tileset) +
                                (cells[i].name.empty() ? "" : " named " + in_quotes(cells[i].name)) +
                                " is no UTF-8 text, which a cell list cannot hold");
        }
    }
    // With no cells the list closes on its first line, as {"cells": []}.
    return text + (cells.empty() ? "]}\n" : "\n]}\n");
}

std::vector<ListedCell> read_cell_list(std::string_view bytes, const std::string& file_name)
{
    // Nested no deeper than a list is written, and no longer kept than a
    // map indexes: a longer list is counted as it is read, not built.
    json root;
    std::size_t listed = 0;
    try {
        // Three levels are the root object, the array and a cell. A TiledError for deeper nesting
        // passes the handler below, which takes only the library's own exceptions.
        root = parse_bounded_json(bytes, {3, "cells", kLargestCellList}, file_name,
                                  "not a cell list: JSON nested deeper than a list is", &listed);
    } catch (const json::exception& error) {
        fail(file_name, std::string("not a cell list: ") + error.what());
    }
    // This comes before any look at `root`, since past the limit the document was left incomplete.
    if (listed > kLargestCellList)
        fail(file_name, "a cell list of " + std::to_string(listed) + " cells, more than the " +
                            std::to_string(kLargestCellList) + " a BGD map indexes");
    if (!root.is_object() || !root.contains("cells") || !root["cells"].is_array())
        fail(file_name, "not a cell list: no \"cells\" array");
    const json& entries = root["cells"];  // no longer than `listed`
    std::vector<ListedCell> cells;
    for (std::size_t i = 0; i < entries.size(); ++i)
        cells.push_back(cell_of(entries[i], i, file_name));
    return cells;
}
