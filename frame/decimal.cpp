#include "frame/decimal.h"

namespace {
bool is_white_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Two's-complement reading of the low 32 bits, without relying on the
// implementation-defined unsigned-to-signed conversion.
std::int32_t to_signed(std::uint32_t bits)
{
    if (bits <= 0x7FFFFFFFu)
        return static_cast<std::int32_t>(bits);
    return -static_cast<std::int32_t>(~bits) - 1;
}
}  // namespace

std::int32_t parse_decimal(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_white_space(text[at]))
        ++at;

    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    std::uint32_t value = 0;  // unsigned, so growing past 32 bits wraps
    for (; at < text.size() && is_digit(text[at]); ++at)
        value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');

    return to_signed(negative ? 0u - value : value);
}
