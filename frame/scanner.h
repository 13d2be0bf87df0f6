// The option scanner: turns a command line into a header and two file names,
// driven by a tool's ordered option table; and decimal numbers as both tools
// read them, never an error, always a value.
#pragma once

#include "frame/header.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class OptionKind {
    view,         // the value is a file whose header the tool shows
    on_off,       // "ON"/"on" sets the target bits, "OFF"/"off" clears them
    entry_width,  // 16 sets the target bits, 8 clears them
    number,       // the target field takes the value's low bits
    input_name,
    output_name,
};

// A little-endian header field of `width` bytes (1 or 2) at `offset`.
// On/off and entry-width options change only the bits of `mask` in it.
struct HeaderTarget {
    std::size_t offset;
    std::size_t width;
    std::uint16_t mask;
};

struct OptionEntry {
    const char* word;  // upper case, compared whole
    OptionKind kind;
    HeaderTarget target;
};

struct OptionTable {
    const OptionEntry* entries;
    std::size_t count;
};

struct ScanState {
    HeaderBytes header;
    std::string input_name;
    std::string output_name;
};

struct ScanOutcome {
    bool view_requested = false;
    // Absent when the view option was the last word.
    std::optional<std::string> view_name;
};

// Examines argv[1] to argv[argc - 1]. Unknown words are skipped, unfit values
// change nothing; an option standing last without its value ends the scan.
ScanOutcome scan_options(int argc, const char* const* argv, const OptionTable& table, ScanState& state);

// Upper-cases a to z only; every other byte, those above 127 included, stays.
std::string upper_case_word(const char* word);

// Skips leading white space, takes one optional sign and the digits after it,
// wrapping modulo 2^32. Text without digits gives 0; text after the digits is
// ignored ("12abc" is 12, "0x10" is 0).
std::int32_t parse_decimal(std::string_view text);

// Two's-complement reading of 32 bits, without relying on the
// implementation-defined unsigned-to-signed conversion.
inline std::int32_t signed_from_bits(std::uint32_t bits)
{
    return bits <= 0x7FFFFFFFu ? static_cast<std::int32_t>(bits) : -static_cast<std::int32_t>(~bits) - 1;
}
