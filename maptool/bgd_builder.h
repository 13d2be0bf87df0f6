// Converts a map array file (one raw byte per position) into a BGD file.
#pragma once

#include "maptool/bgd_format.h"

#include <cstdint>
#include <string>

constexpr std::uint8_t kBgdBuilt = 1;
constexpr std::uint8_t kBgdFailed = 0;

// Streams MapW × MapH input bytes into entries, the blank byte 255 into
// 0xFFFF, then appends the zero ATTR block when att is set. Missing input
// bytes give entry 0. Returns kBgdBuilt, or kBgdFailed after reporting why.
std::uint8_t build_bgd_file(const BgdHeader& header, const std::string& map_name, const std::string& output_name);
