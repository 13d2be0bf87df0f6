// The flags word that both file headers carry at bytes 2-3, and the ATTR
// block of zero attribute entries that its two bits describe.
#pragma once

#include "frame/header_bytes.h"
#include "frame/le_word.h"

#include <cstddef>
#include <cstdint>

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
