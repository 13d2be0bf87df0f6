// The two directions of PNG, each one libspng context.
#include "picture/png_codec.h"

#include <spng.h>

#include <algorithm>
#include <new>

namespace {
// Turns PNG bytes into RGBA8 pixels and back through libspng. Reading starts in open_png, which
// checks the signature, hands the bytes to a new decoder and reads the header; png_size stops
// there, while decode_png goes on to pull the rows. Writing keeps the encoder, the sink and the
// row length in one heap object between calls: begin sets it up, write_row feeds it from the top
// row down, and encode_png drives both for an image in memory. libspng errors are thrown when
// reading, but come back from PngRowWriter as false with a text in error_.
struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using ContextHandle = std::unique_ptr<spng_ctx, ContextFree>;

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool has_png_signature(std::string_view bytes)
{
    return bytes.size() >= sizeof kSignature &&
           std::equal(kSignature, kSignature + sizeof kSignature, reinterpret_cast<const unsigned char*>(bytes.data()));
}

[[noreturn]] void fail_decoding(int error)
{
    throw PictureError(std::string("a PNG image that cannot be read: ") + spng_strerror(error));
}

// A decoder over `bytes`, its header read into `ihdr`.
ContextHandle open_png(std::string_view bytes, spng_ihdr& ihdr)
{
    if (!has_png_signature(bytes))
        throw PictureError("not a PNG image");
    ContextHandle context(spng_ctx_new(0));
    if (!context)
        throw std::bad_alloc();
    spng_ctx* ctx = context.get();
    // Ancillary chunks are not needed: a bound keeps a hostile one small.
    spng_set_chunk_limits(ctx, std::size_t{1} << 24, std::size_t{1} << 26);
    // libspng reads this buffer in place, so `bytes` must outlive the context returned.
    if (const int error = spng_set_png_buffer(ctx, bytes.data(), bytes.size()))
        fail_decoding(error);
    if (const int error = spng_get_ihdr(ctx, &ihdr))
        fail_decoding(error);
    return context;
}
}  // namespace

PngSize png_size(std::string_view bytes)
{
    spng_ihdr ihdr{};
    // The context is a temporary, freed at the end of this statement; `ihdr` is filled by then and
    // holds plain numbers.
    open_png(bytes, ihdr);
    return {ihdr.width, ihdr.height};
}

RgbaImage decode_png(std::string_view bytes)
{
    spng_ihdr ihdr{};
    const ContextHandle context = open_png(bytes, ihdr);
    spng_ctx* ctx = context.get();
    // Computed in 64 bits: a PNG side is at most 2^31 - 1, and even that squared times 4 fits.
    // 8192 × 8192 pixels take exactly 256 MiB and pass; one row more is refused.
    if (std::uint64_t{ihdr.width} * ihdr.height * 4 > kMaxDecodedBytes)
        throw PictureError("a PNG image of " + std::to_string(ihdr.width) + " by " + std::to_string(ihdr.height) +
                           " pixels, more than this program reads");
    std::size_t size = 0;
    if (const int error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size))
        fail_decoding(error);
    RgbaImage image;
    image.width = ihdr.width;
    image.height = ihdr.height;
    // Row by row, the pixels growing with the rows the data holds: a small
    // file that claims a large image fails before it takes the memory.
    if (const int error =
            spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
        fail_decoding(error);
    const std::size_t row_bytes = std::size_t{ihdr.width} * 4;
    int result = 0;
    for (spng_row_info row{}; (result = spng_get_row_info(ctx, &row)) == 0;) {
        const std::size_t end = (std::size_t{row.row_num} + 1) * row_bytes;
        // An interlaced image returns to rows already passed: one of 8 × 8 pixels reaches row 4
        // (160 bytes), then row 0 again (32 bytes), where a resize without this test would cut off
        // rows 1 to 4.
        if (image.pixels.size() < end)
            image.pixels.resize(end);
        if ((result = spng_decode_row(ctx, image.pixels.data() + std::size_t{row.row_num} * row_bytes, row_bytes)))
            break;
    }
    // The loop ends on the first nonzero result; SPNG_EOI is the normal end, returned with the
    // last row, and anything else means damaged or missing data.
    if (result != SPNG_EOI)
        fail_decoding(result);
    image.pixels.resize(size);
    return image;
}

struct PngRowWriter::Context {
    ContextHandle handle;
    // The encoder keeps a pointer to this member, so it lives on the heap with the context and
    // must not move while rows are written.
    ByteSink sink;
    std::size_t row_bytes = 0;
};

namespace {
// Called by libspng with output bytes; a false from the sink becomes SPNG_IO_ERROR, which then
// comes back from the encoding call that was running.
int write_to_sink(spng_ctx*, void* user, void* bytes, std::size_t count)
{
    const ByteSink& sink = *static_cast<const ByteSink*>(user);
    return sink(static_cast<const std::uint8_t*>(bytes), count) ? 0 : SPNG_IO_ERROR;
}
}  // namespace

PngRowWriter::PngRowWriter() = default;
// Defined here, where Context is complete, because unique_ptr cannot delete an incomplete type.
PngRowWriter::~PngRowWriter() = default;

bool PngRowWriter::begin(std::uint32_t width, std::uint32_t height, PngContent content, ByteSink sink)
{
    context_ = std::make_unique<Context>();
    context_->handle.reset(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context_->handle)
        throw std::bad_alloc();
    context_->sink = std::move(sink);
    context_->row_bytes = std::size_t{width} * 4;
    spng_ctx* ctx = context_->handle.get();
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int error = spng_set_png_stream(ctx, write_to_sink, &context_->sink);
    if (!error)
        error = spng_set_ihdr(ctx, &ihdr);
    // Trying every filter on every row (the library's default) takes twice
    // the time for larger files here.
    if (!error)
        error = spng_set_option(ctx, SPNG_FILTER_CHOICE,
                                content == PngContent::tiles ? SPNG_FILTER_CHOICE_NONE
                                                             : SPNG_FILTER_CHOICE_NONE | SPNG_FILTER_CHOICE_UP);
    // With no buffer and the progressive flag this only prepares the encoder; the rows follow
    // through spng_encode_row, and the finalize flag has the end of the file written after the
    // last one.
    if (!error)
        error = spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (error) {
        error_ = spng_strerror(error);
        return false;
    }
    return true;
}

bool PngRowWriter::write_row(const std::uint8_t* rgba)
{
    if (!context_ || complete_) {
        error_ = "a row past the last";
        return false;
    }
    const int error = spng_encode_row(context_->handle.get(), rgba, context_->row_bytes);
    // SPNG_EOI on the last row is success: the end chunk has gone to the sink as well.
    if (error == SPNG_EOI) {
        complete_ = true;
        return true;
    }
    if (error) {
        error_ = spng_strerror(error);
        // Without a context, later calls stop at the check above instead of using the failed
        // encoder.
        context_.reset();
        return false;
    }
    return true;
}

std::string encode_png(const RgbaImage& image, PngContent content)
{
    std::string bytes;
    PngRowWriter writer;
    const ByteSink sink = [&bytes](const std::uint8_t* data, std::size_t count) {
        bytes.append(reinterpret_cast<const char*>(data), count);
        return true;
    };
    bool written = writer.begin(image.width, image.height, content, sink);
    // Reads width × 4 bytes a row, so `pixels` must hold width × height × 4 bytes.
    for (std::uint32_t y = 0; written && y < image.height; ++y)
        written = writer.write_row(image.pixels.data() + std::size_t{y} * image.width * 4);
    if (!written || !writer.complete())
        throw PictureError("the PNG image cannot be encoded: " + writer.error());
    return bytes;
}
