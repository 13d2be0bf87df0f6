// Decimal numbers as both tools read them: never an error, always a value.
#pragma once

#include <cstdint>
#include <string_view>

// Skips leading white space, takes one optional sign and the digits after it,
// wrapping modulo 2^32. Text without digits gives 0; text after the digits is
// ignored ("12abc" is 12, "0x10" is 0).
std::int32_t parse_decimal(std::string_view text);
