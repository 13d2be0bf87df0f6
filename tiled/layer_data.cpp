// Layer data: CSV, base64, and the three compressions Tiled writes.
#include "tiled/layer_data.h"

#include "frame/quoted_text.h"
#include "tiled/tiled_map.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// Turns a layer's tile data into gids and lays the chunks of an infinite map into one layer. CSV
// text goes field by field through gid_from_text; base64 text goes through decode_base64, then,
// when compressed, through inflated or zstd_decompressed, and ends in gids_of_bytes, which holds
// the byte count against the tile count. The unpackers get room for one byte more than the tiles
// take, so that data that is too long shows without being unpacked whole. read_chunks asks its
// decoder for each chunk twice, first for the box and then for the tiles. Bad data ends in a
// TiledError, except in decode_base64, which returns false.
[[noreturn]] void fail(const DataPlace& place, const std::string& what)
{
    throw TiledError(place.file, place.line, what);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of each base64 character; -1 for any other byte, -2 for white
// space and -3 for the padding, one look-up a byte.
struct Base64Values {
    signed char of[256];
    constexpr Base64Values() : of()
    {
        // Every byte starts as a stray character; the loops and lines below then overwrite the
        // ones that mean something, so this has to come first.
        for (int c = 0; c < 256; ++c)
            of[c] = -1;
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = static_cast<signed char>(c - 'A');
        for (int c = 'a'; c <= 'z'; ++c)
            of[c] = static_cast<signed char>(c - 'a' + 26);
        for (int c = '0'; c <= '9'; ++c)
            of[c] = static_cast<signed char>(c - '0' + 52);
        of[static_cast<unsigned char>('+')] = 62;
        of[static_cast<unsigned char>('/')] = 63;
        // The index is cast to unsigned char here and in decode_base64, since a plain char may be
        // negative and would index before the table.
        for (char c : {' ', '\t', '\n', '\r'})
            of[static_cast<unsigned char>(c)] = -2;
        of[static_cast<unsigned char>('=')] = -3;
    }
};
// Built at compile time, so decode_base64 needs no set-up call and no check that the table is
// filled.
constexpr Base64Values kBase64;

std::vector<std::uint32_t> gids_of_bytes(const std::vector<std::uint8_t>& bytes, std::size_t count,
                                         const DataPlace& place)
{
    // The one place where a wrong length is refused for uncompressed and unpacked data alike; the
    // loop below relies on it to read 4 bytes a tile without a bound check.
    if (bytes.size() != count * 4)
        fail(place, "the layer data holds " + std::to_string(bytes.size()) + " bytes where " + std::to_string(count) +
                        " tiles take " + std::to_string(count * 4));
    std::vector<std::uint32_t> gids(count);
    // Lowest byte first, whatever the machine's own order: the bytes 2, 1, 0, 0 give 2 + 1 * 256 =
    // 258. Each byte is widened to 32 unsigned bits before its shift, as a plain int would take a
    // top byte of 128 or more into its sign.
    for (std::size_t i = 0; i < count; ++i)
        gids[i] = std::uint32_t{bytes[4 * i]} | std::uint32_t{bytes[4 * i + 1]} << 8 |
                  std::uint32_t{bytes[4 * i + 2]} << 16 | std::uint32_t{bytes[4 * i + 3]} << 24;
    return gids;
}

// A zlib (or, with `gzip`, a gzip) stream that must hold exactly `size` bytes.
std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& packed, std::size_t size, bool gzip,
                                   const DataPlace& place)
{
    std::vector<std::uint8_t> bytes(size + 1);  // one more, to see a stream that is too long
    z_stream stream{};
    // 15 is zlib's largest window, which reads streams made with any smaller one; 16 more makes it
    // expect a gzip header instead of a zlib one.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK)
        fail(place, "cannot start to inflate the layer data");
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = bytes.data();
    stream.avail_out = static_cast<uInt>(bytes.size());
    // Z_FINISH asks for the whole stream in one call, so anything but Z_STREAM_END means that it
    // was corrupt, cut short or too long for the buffer.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = bytes.size() - stream.avail_out;
    // Freed before any of the checks below can throw; what they need is already in `result` and
    // `produced`.
    inflateEnd(&stream);
    const char* kind = gzip ? "gzip" : "zlib";
    if (result == Z_DATA_ERROR || result == Z_NEED_DICT)
        fail(place, std::string("the ") + kind + " stream of the layer data is corrupt");
    // Asked before the truncation check, because a full buffer also ends without Z_STREAM_END. For
    // 2 tiles `size` is 8 and the buffer 9: a stream of 12 bytes fills all 9 and is called too
    // long, while one that stops after 5 is called truncated.
    if (result != Z_STREAM_END && produced > size)
        fail(place, std::string("the ") + kind + " stream of the layer data inflates to more than " +
                        std::to_string(size) + " bytes");
    if (result != Z_STREAM_END)
        fail(place, std::string("the ") + kind + " stream of the layer data is truncated");
    // May still be shorter than `size`, or one byte longer when the stream ends exactly there;
    // gids_of_bytes refuses both.
    bytes.resize(produced);
    return bytes;
}

std::vector<std::uint8_t> zstd_decompressed(const std::vector<std::uint8_t>& packed, std::size_t size,
                                            const DataPlace& place)
{
    std::vector<std::uint8_t> bytes(size + 1);
    // The result is either a length or an error code in the same number, so ZSTD_isError has to be
    // asked before it is used as a size.
    const std::size_t produced = ZSTD_decompress(bytes.data(), bytes.size(), packed.data(), packed.size());
    if (ZSTD_isError(produced)) {
        const ZSTD_ErrorCode code = ZSTD_getErrorCode(produced);
        if (code == ZSTD_error_dstSize_tooSmall)
            fail(place,
                 "the zstd stream of the layer data decompresses to more than " + std::to_string(size) + " bytes");
        fail(place, std::string("the zstd stream of the layer data is truncated or corrupt (") +
                        ZSTD_getErrorName(produced) + ")");
    }
    bytes.resize(produced);
    return bytes;
}
}  // namespace

bool is_gzip(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B'; }

std::string gunzipped(std::string_view bytes, const std::string& file_name)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        throw TiledError(file_name, 0, "cannot start to inflate the file");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), kLargestTiledFile));
    std::string text;
    char chunk[64 * 1024];
    int result = Z_OK;
    // Unpacks 64 KiB at a time and stops once the text passes the limit, so memory stays within
    // about one chunk of kLargestTiledFile however far the stream would go on.
    while (result == Z_OK && text.size() <= kLargestTiledFile) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;  // the input ended before the stream did
    }
    inflateEnd(&stream);
    // The size is checked first: a loop left for its size usually still has Z_OK in `result`,
    // which the next check would call truncated.
    if (text.size() > kLargestTiledFile)
        throw TiledError(file_name, 0,
                         "a gzip file that inflates to more than " + std::to_string(kLargestTiledFile) +
                             " bytes, more than any map or tileset that is read");
    if (result != Z_STREAM_END)
        throw TiledError(file_name, 0, "a gzip file that is truncated or corrupt");
    return text;
}

bool decode_base64(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // Three bytes for each four characters and room for a last partial group; white space only
    // makes this more than is needed.
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int in_group = 0;
    int padding = 0;
    for (char c : text) {
        const int value = kBase64.of[static_cast<unsigned char>(c)];
        if (value == -2)
            continue;
        if (value == -3) {
            ++padding;
            continue;
        }
        // Padding is only counted above, so a value that comes after it is caught here, even in
        // the middle of the text.
        if (value < 0 || padding > 0)
            return false;  // a stray character, or data after the padding
        // Each character adds 6 bits, and four make 24 bits, or 3 bytes: "TWFu" has the values 19,
        // 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++in_group == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            in_group = 0;
        }
    }
    // A last group of 2 or 3 characters holds 1 or 2 bytes; its padding, if
    // any, makes it up to 4.
    if (in_group == 1 || (padding > 0 && in_group + padding != 4) || padding > 2)
        return false;
    // Two characters carry 12 bits, of which the low 4 are filler: "TQ==" gives 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 77, an "M". Three carry 18 bits with 2 of filler, hence the shifts by
    // 10 and 2 below.
    if (in_group == 2)
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    if (in_group == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return true;
}

std::uint32_t gid_from_text(std::string_view text, const DataPlace& place)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    // Only the blanks around the number are dropped; one between digits is refused below as no
    // number.
    while (start < end && is_blank(text[start]))
        ++start;
    while (end > start && is_blank(text[end - 1]))
        --end;
    if (start == end)
        fail(place, "an empty gid");
    std::uint64_t value = 0;
    for (std::size_t i = start; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            fail(place, "a gid that is not a number: " + in_quotes(text.substr(start, end - start)));
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Checked after each digit, so `value` is at most 4294967295 before the next step and ten
        // times that fits easily in 64 bits, however many digits follow.
        if (value > std::numeric_limits<std::uint32_t>::max())
            fail(place, "a gid past 4294967295: " + in_quotes(text.substr(start, end - start)));
    }
    return static_cast<std::uint32_t>(value);
}

std::vector<std::uint32_t> gids_from_csv(std::string_view text, std::size_t count, const DataPlace& place)
{
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    std::size_t start = 0;
    // A copy whose line moves on with the fields, so that a bad gid is reported near where it
    // stands; `place` keeps the start of the data for the final count.
    DataPlace at = place;
    // `<=` lets an empty field after a trailing comma be seen too. After the last field `start`
    // becomes text.size() + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::string_view field = text.substr(start, comma - start);
        const bool last = comma == text.size();
        bool blank = true;
        for (char c : field)
            blank = blank && is_blank(c);
        // Only a blank last field is passed over, so "1,2,\n" holds 2 gids, while the gap in
        // "1,,2" reaches gid_from_text and fails as an empty gid. Blank text counts as no tiles
        // only when `count` is 0.
        if (!(last && blank && (!gids.empty() || count == 0))) {  // a trailing comma, a line end
            if (gids.size() == count)
                fail(at, "the layer data holds more than its " + std::to_string(count) + " tiles");
            gids.push_back(gid_from_text(field, at));
        }
        // A line of 0 stays 0, since there is no known line to count from.
        for (char c : field)
            at.line += c == '\n' && place.line > 0;
        start = comma + 1;
    }
    if (gids.size() != count)
        fail(place, "the layer data holds " + std::to_string(gids.size()) + " tiles where the layer has " +
                        std::to_string(count));
    return gids;
}

std::vector<std::uint32_t> gids_from_base64(std::string_view text, const std::string& compression, std::size_t count,
                                            const DataPlace& place)
{
    std::vector<std::uint8_t> bytes;
    if (!decode_base64(text, bytes))
        fail(place, "the layer data is not valid base64");
    // Without compression the decoded bytes are the gids themselves, and gids_of_bytes alone
    // judges their length.
    if (compression.empty())
        return gids_of_bytes(bytes, count, place);
    if (compression == "zlib" || compression == "gzip")
        return gids_of_bytes(inflated(bytes, count * 4, compression == "gzip", place), count, place);
    if (compression == "zstd")
        return gids_of_bytes(zstd_decompressed(bytes, count * 4, place), count, place);
    fail(place, "an unknown compression " + in_quotes(compression));
}

// Past any place a map is drawn at, and far from where a long overflows.
constexpr long kFarthestChunk = 1L << 30;

namespace {
// The layer cut down to the box of the tiles it still holds, once later
// chunks have cleared some.
void crop_to_tiles(TiledLayer& layer)
{
    // Needs gids filled with width * height entries, row by row, as read_chunks leaves them.
    TileBox box;
    for (long y = 0; y < layer.height; ++y)
        for (long x = 0; x < layer.width; ++x)
            if (layer.gids[static_cast<std::size_t>(y * layer.width + x)] != 0)
                box.add(x, y);
    if (box.left == 0 && box.top == 0 && box.width() == layer.width && box.height() == layer.height)
        return;
    // Copied out before the fields change, since the old width is the row length used to find each
    // tile.
    std::vector<std::uint32_t> kept;
    for (long y = box.top; y < box.bottom; ++y)
        for (long x = box.left; x < box.right; ++x)
            kept.push_back(layer.gids[static_cast<std::size_t>(y * layer.width + x)]);
    // The box is relative to the layer, so its corner is added: a layer at x = 10 whose first two
    // columns are empty moves to x = 12, and its tiles keep their place on the map.
    layer.x += box.left;
    layer.y += box.top;
    layer.width = box.width();
    layer.height = box.height();
    layer.gids = std::move(kept);
}
}  // namespace

void read_chunks(const std::vector<ChunkBox>& boxes, const ChunkDecoder& decode, TiledLayer& layer,
                 const DataPlace& place)
{
    TileBox tiles;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ChunkBox& box = boxes[i];
        if (box.width < 0 || box.height < 0 || box.width > kLargestLayerSide || box.height > kLargestLayerSide)
            fail(place, "a chunk of " + std::to_string(box.width) + " x " + std::to_string(box.height) +
                            " tiles; chunks of at most " + std::to_string(kLargestLayerSide) + " x " +
                            std::to_string(kLargestLayerSide) + " are read");
        // With both the place and the side bounded, the sums of box.x + x below cannot overflow.
        if (std::labs(box.x) > kFarthestChunk || std::labs(box.y) > kFarthestChunk)
            fail(place, "a chunk at " + std::to_string(box.x) + ", " + std::to_string(box.y) + ", farther than " +
                            std::to_string(kFarthestChunk) + " tiles from the origin");
        const std::vector<std::uint32_t> gids = decode(i);
        for (long y = 0; y < box.height; ++y)
            for (long x = 0; x < box.width; ++x) {
                // `spread` is filled in this first pass, so it is there even when the layer turns
                // out too large and is left without gids.
                if (gids[static_cast<std::size_t>(y * box.width + x)] != 0) {
                    tiles.add(box.x + x, box.y + y);
                    layer.spread.add(box.x + x, box.y + y);
                }
            }
    }
    // These are set before the size check, so a layer that is too large still tells its place and
    // size; its gids are then empty and must not be indexed by them.
    layer.x = tiles.left;
    layer.y = tiles.top;
    layer.width = tiles.width();
    layer.height = tiles.height();
    layer.gids.clear();
    if (!tiles.any || layer.width > kLargestLayerSide || layer.height > kLargestLayerSide)
        return;
    layer.gids.assign(static_cast<std::size_t>(layer.width * layer.height), 0);
    // As Tiled lays them: in order, a later chunk's empty tile clearing what
    // an earlier one put there.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ChunkBox& box = boxes[i];
        const std::vector<std::uint32_t> gids = decode(i);
        for (long y = 0; y < box.height; ++y)
            for (long x = 0; x < box.width; ++x) {
                const long at_x = box.x + x - tiles.left, at_y = box.y + y - tiles.top;
                // The box is drawn around the tiles, not the chunks, so a chunk's empty edge may
                // lie outside it: with a chunk at x = 16 and the leftmost tile at 19, column 0
                // gives at_x = -3 and is passed over.
                if (at_x >= 0 && at_x < layer.width && at_y >= 0 && at_y < layer.height)
                    layer.gids[static_cast<std::size_t>(at_y * layer.width + at_x)] =
                        gids[static_cast<std::size_t>(y * box.width + x)];
            }
    }
    crop_to_tiles(layer);
}
