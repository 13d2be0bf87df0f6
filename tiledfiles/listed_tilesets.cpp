// A cell list read, its tilesets read and checked against it.
#include "tiledfiles/listed_tilesets.h"

#include "frame/paths.h"
#include "frame/unix_program.h"
#include "tiled/cell_list.h"
#include "tiledfiles/tiled_files.h"

namespace {
// The index of the list's tileset `cell` names, read the first time.
bool tileset_index(const std::string& list, const ListedCell& cell, ListedTiles& into, std::size_t& index)
{
    // File, held name and first gid together make a tileset the same: one map file can give
    // several entries, one for each tileset taken from it.
    for (index = 0; index < into.tilesets.size(); ++index)
        if (into.tilesets[index].file == cell.tileset && into.tilesets[index].held_as == cell.name &&
            into.tilesets[index].held_at == cell.first_gid)
            return true;
    ListedTileset listed;
    listed.file = cell.tileset;
    listed.held_as = cell.name;
    listed.held_at = cell.first_gid;
    const std::string path = name_beside(list, cell.tileset);
    // The entry is added only after a successful read, so a failure leaves no half-filled tileset
    // behind.
    if (!read_tileset_file(path, listed.tileset, &listed.image_base, cell.name, cell.first_gid))
        return false;
    into.tilesets.push_back(std::move(listed));
    index = into.tilesets.size() - 1;
    return true;
}
}  // namespace

bool read_listed_tiles(const std::string& name, ListedTiles& into)
{
    std::string bytes;
    if (!read_tiled_file(name, "cell list", bytes))
        return false;
    std::vector<ListedCell> cells;
    try {
        cells = read_cell_list(bytes, name);
    } catch (const TiledError& error) {
        tell_tiled_error(error, kStatusFailed);
        return false;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::size_t index = 0;
        if (!tileset_index(name, cells[i], into, index))
            return false;
        // Taken afresh for each cell, since tileset_index may grow the vector and move its
        // elements.
        const TiledTileset& tileset = into.tilesets[index].tileset;
        // Local ids start at 0, so a tileset of 64 tiles ends at 63 and tile 64 is refused. A
        // count of 0 is taken as unknown.
        if (tileset.tile_count != 0 && cells[i].tile >= tileset.tile_count) {
            unix_error(kStatusFailed, name + ": cell " + std::to_string(i) + " is tile " +
                                          std::to_string(cells[i].tile) + ", past the " +
                                          std::to_string(tileset.tile_count) + " tiles of " + cells[i].tileset);
            return false;
        }
        // One entry for each cell, in list order: with `into` empty at the start, the position is
        // the cell index.
        into.cells.push_back({index, cells[i].tile});
    }
    return true;
}
