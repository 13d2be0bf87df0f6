// Little-endian 16-bit words inside byte records, independent of the host.
#pragma once

#include <cstddef>
#include <cstdint>

inline std::uint16_t get_le16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline void put_le16(std::uint8_t* bytes, std::uint16_t word)
{
    bytes[0] = static_cast<std::uint8_t>(word & 0xFFu);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
}
