// The tileset of a gid.
#include "tiled/tiled_map.h"

const TiledTileset* tileset_of(const TiledMap& map, std::uint32_t gid)
{
    const std::uint32_t plain = gid & ~kGidFlipBits;
    const TiledTileset* found = nullptr;
    for (const TiledTileset& tileset : map.tilesets)
        if (tileset.first_gid <= plain && (!found || tileset.first_gid > found->first_gid))
            found = &tileset;
    if (found && plain - found->first_gid >= found->tile_count && found->tile_count != 0)
        return nullptr;
    return found;
}
