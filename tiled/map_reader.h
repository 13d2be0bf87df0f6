// Reading a Tiled map from its bytes, the format told by its content, not
// its name: TMX (XML), TMJ (JSON), or Tiled's CSV export of one layer (local
// tile ids, -1 for an empty position), each also gzip-compressed (as the
// .tmx.gz and .tsx.gz files Debian ships). External tilesets (.tsx or .tsj, told
// the same way) come through `load_tileset`, which the caller gives; the
// readers themselves touch no file.
#pragma once

#include "tiled/tiled_map.h"

#include <functional>
#include <string>
#include <string_view>

// Fills `bytes` with the tileset file a map names (as written in the map);
// false when it cannot be read, with the system's reason in `why` (or none).
using TilesetLoader = std::function<bool(const std::string& source, std::string& bytes, std::string& why)>;

// Throws TiledError naming `file_name` (and the line, where it is known).
TiledMap read_tiled_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset);

// A tileset's own file (TSX or TSJ): its tile count and tile properties.
TiledTileset read_tiled_tileset(std::string_view bytes, const std::string& file_name);

// The tileset file a map names by `source`, as `load` finds it, read, with
// its source kept; the TMX and TMJ readers' one loader. Throws
// TiledError(map_file, line, "the tileset "S" cannot be read: WHY").
TiledTileset load_external_tileset(const std::string& source, const TilesetLoader& load, const std::string& map_file,
                                   long line);

// A file that is a map or a tileset, told by its content and parsed once:
// with `is_map`, the map; else the tileset (TSX or TSJ). Throws TiledError.
struct MapOrTileset {
    bool is_map = false;
    TiledMap map;
    TiledTileset tileset;
};
MapOrTileset read_map_or_tileset(std::string_view bytes, const std::string& file_name,
                                 const TilesetLoader& load_tileset);

// The line of the byte at `offset` in `bytes`, counting from 1.
long line_at(std::string_view bytes, std::size_t offset);
