// Both file formats start with an 8-byte header held in memory exactly as it
// lies in the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kHeaderSize = 8;
using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;
