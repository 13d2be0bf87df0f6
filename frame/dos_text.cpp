#include "frame/dos_text.h"

namespace {
constexpr int kCarriageReturn = 0x0D;
constexpr int kLineFeed = 0x0A;
constexpr int kEndOfText = 0x1A;
}  // namespace

bool read_dos_line(std::FILE* file, std::string& line)
{
    line.clear();
    while (line.size() < kMaxLinePiece) {
        int byte = std::fgetc(file);
        if (byte == kCarriageReturn)
            byte = std::fgetc(file);
        if (byte == EOF || byte == kEndOfText)
            break;
        line.push_back(static_cast<char>(byte));
        if (byte == kLineFeed)
            break;
    }
    return !line.empty();
}
