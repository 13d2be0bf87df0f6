// Which reader a map's bytes go to; the one loader of a tileset it names.
#include "tiled/map_reader.h"

#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "tiled/csv_reader.h"
#include "tiled/layer_data.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

namespace {
// Picks the parser for a file from its content. A gzip file is unpacked and sent through the same
// function again; otherwise the first character that is not white space decides, '<' for XML and
// '{' for JSON. load_external_tileset calls the caller's loader and passes the bytes to
// read_tiled_tileset, so a tileset that a map names is recognised in the same way.
char first_visible(std::string_view bytes)
{
    std::size_t at = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        at = 3;  // a UTF-8 byte-order mark
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < bytes.size() ? bytes[at] : '\0';
}
}  // namespace

MapOrTileset read_map_or_tileset(std::string_view bytes, const std::string& file_name,
                                 const TilesetLoader& load_tileset)
{
    // The unpacked string is a temporary that lives until the inner call returns, as long as the
    // view of it is used.
    if (is_gzip(bytes))
        return read_map_or_tileset(gunzipped(bytes, file_name), file_name, load_tileset);
    switch (first_visible(bytes)) {
    case '<': return read_tmx_file(bytes, file_name, load_tileset);
    case '{': return read_tmj_file(bytes, file_name, load_tileset);
    default: throw TiledError(file_name, 0, "is neither a TSX (XML) nor a TSJ (JSON) tileset");
    }
}

long line_at(std::string_view bytes, std::size_t offset)
{
    long line = 1;
    // The second test makes an offset past the end give the last line.
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i)
        line += bytes[i] == '\n';
    return line;
}

TiledMap read_tiled_map(std::string_view bytes, const std::string& file_name, const TilesetLoader& load_tileset)
{
    if (is_gzip(bytes))
        return read_tiled_map(gunzipped(bytes, file_name), file_name, load_tileset);
    switch (first_visible(bytes)) {
    case '<': return read_tmx_map(bytes, file_name, load_tileset);
    case '{': return read_tmj_map(bytes, file_name, load_tileset);
    // CSV has no mark of its own, so whatever starts like neither XML nor JSON goes here, an empty
    // file too.
    default: return read_csv_map(bytes, file_name);
    }
}

TiledTileset read_tiled_tileset(std::string_view bytes, const std::string& file_name)
{
    if (is_gzip(bytes))
        return read_tiled_tileset(gunzipped(bytes, file_name), file_name);
    switch (first_visible(bytes)) {
    case '<': return read_tsx_tileset(bytes, file_name);
    case '{': return read_tsj_tileset(bytes, file_name);
    default: throw TiledError(file_name, 0, "is neither a TSX (XML) nor a TSJ (JSON) tileset");
    }
}

TiledTileset load_external_tileset(const std::string& source, const TilesetLoader& load, const std::string& map_file,
                                   long line)
{
    std::string bytes;
    std::string why;
    if (!load(source, bytes, why))
        throw TiledError(map_file, line, with_reason("the tileset " + in_quotes(source) + " cannot be read", why));
    // Errors from here on name the tileset's file; a failed load names the map and the line in it.
    TiledTileset tileset = read_tiled_tileset(bytes, source);
    // The source is set by hand, as the writers put a tileset that has one into the map as a mere
    // reference.
    tileset.source = source;
    return tileset;
}
