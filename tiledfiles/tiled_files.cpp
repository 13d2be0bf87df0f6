// The files read, the tileset found, the reason told.
#include "tiledfiles/tiled_files.h"

#include "frame/input_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "tiled/map_reader.h"

namespace {
// The tilesets a map `name` names, read beside it.
TilesetLoader loader_beside(const std::string& name)
{
    // Captures the name by reference, so the loader must not outlive the string it was made from.
    return [&name](const std::string& source, std::string& tileset, std::string& why) {
        const WholeRead read = read_whole_file(name_beside(name, source), tileset, kLargestTiledFile, true, &why);
        // A file over the limit gets its reason here, with the limit in it.
        if (read == WholeRead::too_large)
            why = "larger than " + std::to_string(kLargestTiledFile) + " bytes";
        return read == WholeRead::read;
    };
}

// The first tileset of the map `name` (or the one it holds by the name
// `wanted`), and the file its image is named from.
TiledTileset tileset_of_map(const std::string& name, const TiledMap& map, const std::string& wanted,
                            std::uint32_t wanted_at, std::string& image_base)
{
    if (map.tilesets.empty())
        throw TiledError(name, 0, "is a map without a tileset: give its tileset, or a map that has one");
    for (const TiledTileset& tileset : map.tilesets) {
        // With no name wanted the first tileset is taken. A wanted name matches only tilesets held
        // in the map itself, those without a source: "trees" at 0 takes the first "trees", at 257
        // only the one whose first gid is 257.
        if (!wanted.empty() &&
            !(tileset.source.empty() && tileset.name == wanted && (wanted_at == 0 || tileset.first_gid == wanted_at)))
            continue;
        // An image path is relative to the file that writes it: the map for a tileset held in it,
        // else the tileset's own file.
        image_base = tileset.source.empty() ? name : name_beside(name, tileset.source);
        return tileset;
    }
    // Reached only with a name wanted, as an empty one accepts the first tileset.
    throw TiledError(name, 0,
                     "holds no tileset named " + in_quotes(wanted) +
                         (wanted_at == 0 ? std::string() : " at first gid " + std::to_string(wanted_at)));
}
}  // namespace

std::string tiled_file_unread(const std::string& name, WholeRead read, const std::string& why, const char* what)
{
    // `why` is used only for a failed read; a file that is too large has its own wording.
    return name + ": " + (read == WholeRead::too_large ? larger_than_any(what) : with_reason("cannot be read", why));
}

int tell_tiled_error(const TiledError& error, int status)
{
    return unix_error(status, error.file + (error.line > 0 ? ":" + std::to_string(error.line) : std::string()) + ": " +
                                  error.what());
}

bool read_tiled_file(const std::string& name, const char* what, std::string& bytes)
{
    std::string why;
    const WholeRead read = read_whole_file(name, bytes, kLargestTiledFile, true, &why);
    if (read != WholeRead::read) {
        unix_error(kStatusFailed, tiled_file_unread(name, read, why, what));
        return false;
    }
    return true;
}

bool read_tileset_file(const std::string& name, TiledTileset& tileset, std::string* image_base,
                       const std::string& held_as, std::uint32_t held_at)
{
    // A map can stand in for a tileset only when the caller passes image_base; without it held_as
    // and held_at have no effect.
    std::string bytes;
    if (!read_tiled_file(name, "tileset", bytes))
        return false;
    try {
        // A map or a tileset, parsed once.
        if (image_base && !held_as.empty()) {
            // tileset_of_map fills image_base itself and returns a copy, so the map can be a
            // temporary.
            tileset =
                tileset_of_map(name, read_tiled_map(bytes, name, loader_beside(name)), held_as, held_at, *image_base);
        } else if (image_base) {
            MapOrTileset read = read_map_or_tileset(bytes, name, loader_beside(name));
            if (read.is_map) {
                // held_as is empty in this branch, so this takes the map's first tileset.
                tileset = tileset_of_map(name, read.map, held_as, held_at, *image_base);
            } else {
                tileset = std::move(read.tileset);
                *image_base = name;
            }
        } else {
            tileset = read_tiled_tileset(bytes, name);
        }
    } catch (const TiledError& error) {
        tell_tiled_error(error, kStatusFailed);
        return false;
    }
    return true;
}
