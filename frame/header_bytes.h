// Both file formats start with an 8-byte header held in memory exactly as it
// lies in the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kHeaderSize = 8;
using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

// Both formats open with a kind byte and a version byte.
constexpr std::size_t kIdOffset = 0;
constexpr std::size_t kVersionOffset = 1;
