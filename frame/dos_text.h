// Text files read the DOS way, the same on every platform: carriage returns
// dropped, 0x1A ending the input, lines read in pieces of bounded length.
#pragma once

#include "frame/byte_source.h"

#include <cstddef>
#include <cstdint>

constexpr std::size_t kMaxLinePiece = 99;

// One read of a line: its bytes, then a zero byte after them.
struct LinePiece {
    std::uint8_t bytes[kMaxLinePiece + 1];
    std::size_t size;
    bool ended_by_end_of_text;  // a 0x1A byte ended it: the line goes on as a piece of its own
};

enum class PieceRead {
    piece,       // a piece was read
    end,         // no byte at all: the input is at its end (or a 0x1A byte)
    read_error,  // the input failed before the piece was complete
};

// Reads one piece of a line: up to and including the next line feed, at most
// kMaxLinePiece bytes after carriage returns are dropped. A carriage return
// is dropped and the byte after it is taken unexamined for being another
// one. A 0x1A byte ends the piece where it stands and is consumed.
PieceRead read_dos_piece(ByteSource& input, LinePiece& piece);
