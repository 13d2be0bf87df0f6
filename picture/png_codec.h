// PNG images read and written through libspng, as 8-bit RGBA rows (4 bytes a
// pixel, left to right, top row first). Nothing here touches a file: bytes
// come in from memory and go out through a sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4 bytes
};

struct PictureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The most a decoded image may take (a tileset image; a map picture is
// written row by row and never held). What a decoded image takes grows with
// the rows its data holds, not with the size its header claims (for an
// interlaced image, with the rows its first passes reach).
constexpr std::size_t kMaxDecodedBytes = std::size_t{256} << 20;

// Any PNG (palette, grey, 16 bits, with tRNS) as RGBA8, transparency
// applied, no gamma. Throws PictureError: not a PNG image, a damaged one, or
// one of more than kMaxDecodedBytes.
RgbaImage decode_png(std::string_view bytes);

// The width and height a PNG image's header gives, its pixels not decoded.
// Throws PictureError: not a PNG image, or a damaged header.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
PngSize png_size(std::string_view bytes);

// Where encoded bytes go; false when they could not be taken.
using ByteSink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

// What a picture holds, for the row filter that compresses it best and
// fastest: tiles from an image repeat along a row, where unfiltered rows
// compress best; flat colours repeat down the picture too, where the row
// above predicts a row.
enum class PngContent { tiles, flat_colours };

// A PNG written a row at a time (RGBA8, not interlaced, compressed with
// zlib's default level): the same rows give the same bytes.
class PngRowWriter {
public:
    PngRowWriter();
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // Width and height of at least 1. False when the encoder refuses them.
    bool begin(std::uint32_t width, std::uint32_t height, PngContent content, ByteSink sink);
    // One row of width × 4 bytes; after the last one the file is complete.
    // False when encoding or the sink failed: the output is then unusable.
    bool write_row(const std::uint8_t* rgba);
    // True when every row was written and the sink took every byte.
    bool complete() const { return complete_; }
    // Why the last call failed, for a message.
    const std::string& error() const { return error_; }

private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool complete_ = false;
    std::string error_;
};

// A whole image as PNG bytes in memory. Throws PictureError.
std::string encode_png(const RgbaImage& image, PngContent content = PngContent::flat_colours);
