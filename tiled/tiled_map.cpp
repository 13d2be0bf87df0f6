// The tileset of a gid; quoted text in messages.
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

std::string in_quotes(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown + '"';
}
