#include "frame/dos_text.h"

namespace {
constexpr int kCarriageReturn = 0x0D;
constexpr int kLineFeed = 0x0A;
constexpr int kEndOfText = 0x1A;
constexpr int kNoByte = -1;

int next_byte(ByteSource& input)
{
    if (input.next == input.end && !make_available(input, 1))
        return kNoByte;
    return *input.next++;
}
}  // namespace

PieceRead read_dos_piece(ByteSource& input, LinePiece& piece)
{
    piece.size = 0;
    while (piece.size < kMaxLinePiece) {
        int byte = next_byte(input);
        if (byte == kCarriageReturn)
            byte = next_byte(input);
        if (byte == kNoByte && input.failed)
            return PieceRead::read_error;
        if (byte == kNoByte || byte == kEndOfText)
            break;
        piece.bytes[piece.size++] = static_cast<std::uint8_t>(byte);
        if (byte == kLineFeed)
            break;
    }
    piece.bytes[piece.size] = 0;
    return piece.size > 0 ? PieceRead::piece : PieceRead::end;
}
