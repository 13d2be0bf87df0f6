// The tile data of a layer, as Tiled writes it: CSV text, or base64 bytes,
// uncompressed or in a zlib, gzip or zstd stream, of little-endian 32-bit
// gids. Every function takes exactly `count` gids or throws TiledError.
#pragma once

#include "tiled/tiled_map.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where the data stands, for messages.
struct DataPlace {
    std::string file;
    long line = 0;
};

std::vector<std::uint32_t> gids_from_csv(std::string_view text, std::size_t count, const DataPlace& place);

// `compression` is "", "zlib", "gzip" or "zstd".
std::vector<std::uint32_t> gids_from_base64(std::string_view text, const std::string& compression, std::size_t count,
                                            const DataPlace& place);

// A chunk of an infinite map's layer: where it stands, in tiles.
struct ChunkBox {
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
};

// Gives the gids of chunk `index` (width × height of them), or throws.
using ChunkDecoder = std::function<std::vector<std::uint32_t>(std::size_t index)>;

// An infinite map's layer, its chunks in `boxes`, read as the box of its
// tiles into `layer` (x, y, width, height, gids): each chunk decoded once to
// find the box, then again to fill it, so that nothing larger than a chunk
// and the box is held; a box wider or higher than kLargestLayerSide is read
// without its data. A chunk wider or higher than that is refused.
void read_chunks(const std::vector<ChunkBox>& boxes, const ChunkDecoder& decode, TiledLayer& layer,
                 const DataPlace& place);

// A gid written as decimal text (a TMX <tile gid="...">, a JSON number as
// text): only digits, below 2^32.
std::uint32_t gid_from_text(std::string_view text, const DataPlace& place);

// A whole gzip file (a map or tileset saved as .tmx.gz, as Tiled reads
// them), however long; throws TiledError when it is corrupt or truncated.
std::string gunzipped(std::string_view bytes, const std::string& file_name);

// True for the two bytes every gzip file starts with.
bool is_gzip(std::string_view bytes);

// Base64 as RFC 4648 spells it, white space between the characters allowed;
// false on any other character or a wrong padding.
bool decode_base64(std::string_view text, std::vector<std::uint8_t>& bytes);
