// Unread input bytes for the cores that read: all in memory, or refilled
// from a file in bounded chunks (frame/input_file.h). No I/O here.
#pragma once

#include <cstddef>
#include <cstdint>

// Readers take bytes from [next, end) and ask for more by refill.
struct ByteSource {
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;
    // Makes at least `wanted` unread bytes available where the input still
    // has them; false when it has no more. Null for bytes all in memory.
    bool (*refill)(ByteSource& source, std::size_t wanted) = nullptr;
    bool failed = false;  // the input ended by a read error, not at its end
};

inline std::size_t bytes_available(const ByteSource& source)
{
    return static_cast<std::size_t>(source.end - source.next);
}

// True when at least `wanted` unread bytes are available, after a refill.
inline bool make_available(ByteSource& source, std::size_t wanted)
{
    return bytes_available(source) >= wanted || (source.refill && source.refill(source, wanted));
}

// The bytes [bytes, bytes + size), which must outlive the source.
inline ByteSource memory_source(const std::uint8_t* bytes, std::size_t size)
{
    ByteSource source;
    source.next = bytes;
    source.end = bytes + size;
    return source;
}
