// The cell list: which Tiled tile each cell index of a BGD map stands for,
// when mapimport numbers the tiles its layers use (--cell-list). A JSON
// object {"cells": [...]}, a cell a line in index order, each {"tileset":
// FILE, "tile": ID} or, for a tileset a map holds, {"tileset": MAP,
// "name": NAME, "tile": ID}, and "firstgid": N after the name where the map
// holds two tilesets or more of that name (a list without it names the
// first); FILE and MAP are relative to the list's own file, with forward
// slashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ListedCell {
    std::string tileset;  // the tileset's file, or the map that holds it
    std::string name;     // the tileset's name in that map; empty for a tileset file
    std::uint32_t tile = 0;
    std::uint32_t first_gid = 0;  // of a map's tileset whose name another shares; else 0
    bool operator==(const ListedCell& other) const
    {
        return tileset == other.tileset && name == other.name && tile == other.tile && first_gid == other.first_gid;
    }
};

// At most this many cells: every index a BGD entry holds.
constexpr std::size_t kLargestCellList = 255;

// Throws TiledError, naming `file_name`, for a name that is no UTF-8 text.
std::string write_cell_list(const std::vector<ListedCell>& cells, const std::string& file_name);

// Throws TiledError naming `file_name` for anything but a list as written.
std::vector<ListedCell> read_cell_list(std::string_view bytes, const std::string& file_name);
