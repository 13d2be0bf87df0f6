// The 8-byte header both file formats start with, held in memory exactly as
// it lies in the file: its little-endian words, the flags word with the att
// and atl bits and the ATTR block they describe, and the header lines both
// tools start a printout with (a label, a colon, two blanks and the value).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kHeaderSize = 8;
using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

// Both formats open with a kind byte and a version byte.
constexpr std::size_t kIdOffset = 0;
constexpr std::size_t kVersionOffset = 1;

inline std::uint16_t get_le16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline void put_le16(std::uint8_t* bytes, std::uint16_t word)
{
    bytes[0] = static_cast<std::uint8_t>(word & 0xFFu);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
}

// Wider words, for the objects file.
inline void put_le32(std::uint8_t* bytes, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

inline void put_le64(std::uint8_t* bytes, std::uint64_t word)
{
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

constexpr std::size_t kFlagsOffset = 2;
constexpr std::uint16_t kAttFlag = 0x4000;  // an ATTR block follows the data
constexpr std::uint16_t kAtlFlag = 0x8000;  // ATTR entries are 16 bits wide

inline std::uint16_t header_flags(const HeaderBytes& header) { return get_le16(&header[kFlagsOffset]); }

inline bool has_attr_block(const HeaderBytes& header) { return (header_flags(header) & kAttFlag) != 0; }

inline bool has_wide_attr_entries(const HeaderBytes& header) { return (header_flags(header) & kAtlFlag) != 0; }

inline std::size_t attr_entry_size(const HeaderBytes& header) { return has_wide_attr_entries(header) ? 2 : 1; }

// Bytes of the ATTR block for `entries` entries; 0 when the header has none.
inline std::size_t attr_block_size(const HeaderBytes& header, std::size_t entries)
{
    return has_attr_block(header) ? entries * attr_entry_size(header) : 0;
}

// ID and Version (bytes 0 and 1, in hexadecimal), then the att and atl bits.
void print_common_header_lines(const HeaderBytes& header);
