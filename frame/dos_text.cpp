// The general rules of DOS text, a run of plain bytes copied at a time.
#include "frame/dos_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr int kCarriageReturn = 0x0D;
constexpr int kLineFeed = 0x0A;
constexpr int kEndOfText = 0x1A;
constexpr int kNoByte = -1;

// The bytes that end a run of plain ones: carriage return, line feed, 0x1A.
constexpr std::array<bool, 256> make_run_ends()
{
    std::array<bool, 256> ends{};
    ends[kCarriageReturn] = ends[kLineFeed] = ends[kEndOfText] = true;
    return ends;
}
constexpr std::array<bool, 256> kRunEnds = make_run_ends();

int next_byte(ByteSource& input)
{
    if (input.next == input.end && !make_available(input, 1))
        return kNoByte;
    return *input.next++;
}

// True when one of the eight bytes of `word` is `byte` (the classic test
// for a zero byte, on the word with `byte` taken out of each).
bool holds_byte(std::uint64_t word, std::uint8_t byte)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t x = word ^ (kOnes * byte);
    return ((x - kOnes) & ~x & (kOnes * 0x80)) != 0;
}

// Copies the plain bytes from the input's buffer, up to `room` of them;
// stops before a byte that ends a run. Eight bytes are looked at a time;
// only the eight that hold an end, byte by byte. Returns how many were copied.
std::size_t copy_plain_run(ByteSource& input, std::uint8_t* into, std::size_t room)
{
    const std::size_t limit = std::min(bytes_available(input), room);
    std::size_t run = 0;
    for (; run + 8 <= limit; run += 8) {
        std::uint64_t word;
        std::memcpy(&word, input.next + run, sizeof word);
        if (holds_byte(word, kCarriageReturn) || holds_byte(word, kLineFeed) || holds_byte(word, kEndOfText))
            break;
    }
    while (run < limit && !kRunEnds[input.next[run]])
        ++run;
    std::memcpy(into, input.next, run);
    input.next += run;
    return run;
}
}  // namespace

PieceRead read_dos_piece(ByteSource& input, LinePiece& piece)
{
    piece.size = 0;
    piece.ended_by_end_of_text = false;
    while (piece.size < kMaxLinePiece) {
        if (input.next == input.end && !make_available(input, 1)) {
            if (input.failed)
                return PieceRead::read_error;
            break;
        }
        piece.size += copy_plain_run(input, piece.bytes + piece.size, kMaxLinePiece - piece.size);
        if (piece.size == kMaxLinePiece || input.next == input.end)
            continue;  // full, or the buffer ends: the loop decides
        int byte = *input.next++;
        if (byte == kCarriageReturn)
            byte = next_byte(input);  // dropped, and the byte after it taken unexamined
        if (byte == kNoByte && input.failed)
            return PieceRead::read_error;
        piece.ended_by_end_of_text = byte == kEndOfText;
        if (byte == kNoByte || byte == kEndOfText)
            break;
        piece.bytes[piece.size++] = static_cast<std::uint8_t>(byte);
        if (byte == kLineFeed)
            break;
    }
    piece.bytes[piece.size] = 0;
    return piece.size > 0 ? PieceRead::piece : PieceRead::end;
}
