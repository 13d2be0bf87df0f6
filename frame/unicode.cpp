/*
 * Converts between UTF-16 and WTF-8 one code point at a time. Towards 8 bits, a surrogate pair is
 * joined into one point, while an unpaired surrogate gets a 3-byte form of its own. Towards 16
 * bits, each sequence is checked for lead byte, length, continuation bytes and range before it is
 * appended. The append helpers test no upper limit: their callers keep points at or below
 * 0x10FFFF.
 */
#include "frame/unicode.h"

namespace {
bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_code_point(std::string& text, char32_t point)
{
    if (point < 0x80) {
        text.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (point >> 6)));
        text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        // Four bits go into the lead byte and six into each that follows: 0x20AC becomes E2 82 AC,
        // and a lone 0xD800 becomes ED A0 80.
        text.push_back(static_cast<char>(0xE0 | (point >> 12)));
        text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (point >> 18)));
        text.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

void append_utf16(std::u16string& wide, char32_t point)
{
    if (point < 0x10000) {
        wide.push_back(static_cast<char16_t>(point));
        return;
    }
    // The 20 bits left are split in halves: 0x1F600 leaves 0xF600, whose halves 0x3D and 0x200
    // give D83D DE00.
    point -= 0x10000;
    wide.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
    wide.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
}

// Lead byte: the sequence length and the smallest value it may encode.
bool sequence_shape(unsigned char lead, std::size_t& length, char32_t& point, char32_t& smallest)
{
    if (lead < 0x80) {
        length = 1, point = lead, smallest = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // The caller compares the finished point with `smallest`: E0 80 AF decodes to 0x2F, below
        // 0x800, and is refused as overlong.
        length = 3, point = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07u, smallest = 0x10000;
    } else {
        // Continuation bytes 0x80 to 0xBF cannot lead; 0xC0 and 0xC1 would only begin overlong
        // forms, and 0xF5 upward would exceed 0x10FFFF.
        return false;
    }
    return true;
}
}  // namespace

std::string wtf8_from_utf16(std::u16string_view wide)
{
    std::string text;
    text.reserve(wide.size());
    for (std::size_t at = 0; at < wide.size(); ++at) {
        char32_t point = wide[at];
        if (is_high_surrogate(point) && at + 1 < wide.size() && is_low_surrogate(wide[at + 1])) {
            point = 0x10000 + ((point - 0xD800) << 10) + (wide[at + 1] - 0xDC00);
            ++at;
        }
        append_code_point(text, point);
    }
    return text;
}

bool utf16_from_wtf8(std::string_view text, std::u16string& wide)
{
    wide.clear();
    bool after_high_surrogate = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        char32_t point = 0;
        char32_t smallest = 0;
        // The length must be tested before the loop below, which reads up to text[at + length -
        // 1].
        if (!sequence_shape(static_cast<unsigned char>(text[at]), length, point, smallest) || at + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3Fu);
        }
        // A pair written as two 3-byte forms would decode to a different
        // 16-bit sequence than it came from: refused, as in WTF-8.
        if (point < smallest || point > 0x10FFFF || (after_high_surrogate && is_low_surrogate(point)))
            return false;
        // Only the point directly before matters: ED A0 80 alone is accepted, but ED B0 80 right
        // after it is refused.
        after_high_surrogate = is_high_surrogate(point);
        append_utf16(wide, point);
        at += length;
    }
    return true;
}
