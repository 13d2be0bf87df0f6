// The CSV export, line by line.
#include "tiled/csv_reader.h"

namespace {
[[noreturn]] void fail(const std::string& file, long line, const std::string& what)
{
    throw TiledError(file, line, what);
}

// A local tile id, or -1 for no tile, as the export writes them.
long local_id(std::string_view field, const std::string& file, long line)
{
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r'))
        field.remove_suffix(1);
    if (field == "-1")
        return -1;
    if (field.empty())
        fail(file, line, "an empty field");
    long value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            fail(file, line, "a tile id that is not a number: \"" + std::string(field) + "\"");
        value = value * 10 + (c - '0');
        if (value >= static_cast<long>(kGidFlipBits >> 4))  // the gid would reach the flip bits
            fail(file, line, "a tile id past 268435454: \"" + std::string(field) + "\"");
    }
    return value;
}
}  // namespace

TiledMap read_csv_map(std::string_view bytes, const std::string& file_name)
{
    TiledMap map;
    map.format = MapFormat::csv;
    map.tile_width = kCsvTileSize;
    map.tile_height = kCsvTileSize;
    TiledTileset tileset;
    tileset.name = "the CSV export's tiles";
    map.tilesets.push_back(tileset);
    TiledLayer layer;
    layer.name = "csv";
    layer.line = 1;
    long line = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        ++line;
        start = end + 1;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() && start >= bytes.size())
            break;  // the line end of the last row
        long fields = 0;
        for (std::size_t from = 0;;) {
            std::size_t comma = text.find(',', from);
            const bool last = comma == std::string_view::npos;
            const long id = local_id(text.substr(from, last ? std::string_view::npos : comma - from), file_name, line);
            layer.gids.push_back(id < 0 ? 0 : static_cast<std::uint32_t>(id) + 1);
            ++fields;
            if (last)
                break;
            from = comma + 1;
        }
        if (layer.width == 0)
            layer.width = fields;
        else if (fields != layer.width)
            fail(file_name, line,
                 "a row of " + std::to_string(fields) + " tiles where the first row has " +
                     std::to_string(layer.width));
        ++layer.height;
    }
    if (layer.height == 0)
        fail(file_name, 0, "is empty: no row of tiles");
    map.width = layer.width;
    map.height = layer.height;
    map.layers.push_back(std::move(layer));
    return map;
}
