// gzip through zlib, in one call.
#include "e2e/gzip_text.h"

#include <zlib.h>

#include <stdexcept>

// Sizes the buffer for the worst case, so that a single deflate call can finish the stream, and
// throws std::runtime_error if zlib reports otherwise.
std::string gzipped(const std::string& text)
{
    z_stream stream{};
    // The 16 added to the window bits (15, a 32 KiB window) asks for a gzip header and trailer
    // instead of zlib's own.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked only after deflateEnd, so that the throw leaks no zlib state.
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return packed;
}
