// The CSV export, line by line.
#include "tiled/csv_reader.h"

#include "frame/quoted_text.h"

namespace {
[[noreturn]] void fail(const std::string& file, long line, const std::string& what)
{
    throw TiledError(file, line, what);
}

// The gid of a field, 0 for no tile. The export writes a tile's local id
// with its flip bits as one 32-bit word, signed: -2147483645 is tile 3
// flipped horizontally; -1 is no tile.
std::uint32_t gid_of_field(std::string_view field, const std::string& file, long line)
{
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t' || field.back() == '\r'))
        field.remove_suffix(1);
    if (field == "-1")
        return 0;
    if (field.empty())
        fail(file, line, "an empty field");
    const bool negative = field.front() == '-';
    const std::string_view digits = field.substr(negative ? 1 : 0);
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            fail(file, line, "a tile id that is not a number: " + in_quotes(field));
        value = value * 10 + (c - '0');
        if (value > 0xFFFFFFFFLL)
            break;
    }
    if (digits.empty())
        fail(file, line, "a tile id that is not a number: " + in_quotes(field));
    if (negative)
        value = -value;
    if (value < -0x80000000LL || value > 0xFFFFFFFFLL)
        fail(file, line, "a tile id that is no 32-bit word: " + in_quotes(field));
    const auto word = static_cast<std::uint32_t>(value);
    const std::uint32_t local = word & ~kGidFlipBits;
    if (local + 1 > ~kGidFlipBits)  // its gid would reach the flip bits
        fail(file, line, "a tile id past " + std::to_string(~kGidFlipBits - 1) + ": " + in_quotes(field));
    return (local + 1) | (word & kGidFlipBits);
}

// The bytes of the rows: a UTF-8 byte-order mark before them and a DOS
// end-of-file byte after them are not part of them.
std::string_view rows_of(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (!bytes.empty() && bytes.back() == '\x1A')
        bytes.remove_suffix(1);
    return bytes;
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
    bytes = rows_of(bytes);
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
            const std::uint32_t gid =
                gid_of_field(text.substr(from, last ? std::string_view::npos : comma - from), file_name, line);
            // Past what a BGD map holds the rows are only counted: the import
            // refuses the map by its size.
            if (fields < kLargestLayerSide && layer.height < kLargestLayerSide)
                layer.gids.push_back(gid);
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
