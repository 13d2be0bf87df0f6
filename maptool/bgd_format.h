// The BGD file: an 8-byte header, one 16-bit entry per map position in row
// order, and an optional ATTR block.
#pragma once

#include "frame/header.h"

#include <cstddef>
#include <cstdint>

using BgdHeader = HeaderBytes;

constexpr std::size_t kBgdMapWidthOffset = 4;
constexpr std::size_t kBgdMapHeightOffset = 5;
constexpr std::size_t kBgdCellWidthOffset = 6;
constexpr std::size_t kBgdCellHeightOffset = 7;

constexpr std::uint8_t kBgdId = 0x23;
constexpr std::uint8_t kBgdVersion = 0;

// ID 0x23, version 0, no flags, a 10 by 8 map of 32 by 32 cells.
constexpr BgdHeader kDefaultBgdHeader = {kBgdId, kBgdVersion, 0x00, 0x00, 10, 8, 32, 32};

constexpr std::size_t kMapEntrySize = 2;
using MapEntry = std::uint16_t;

// The input byte that marks a position without a cell, and its entry.
constexpr int kBlankInput = 255;
constexpr MapEntry kBlankEntry = 0xFFFF;

// `count` map bytes (a cell index, or kBlankInput) into as many
// little-endian entries at `entries`; the number of blanks. The one packing
// of entries, for mapgen and mapimport alike.
std::size_t pack_map_entries(const std::uint8_t* map, std::size_t count, std::uint8_t* entries);

// The core of mapgen: pack_map_entries, with "Blank..." printed for each
// blank byte.
void convert_map_bytes(const std::uint8_t* map, std::size_t count, std::uint8_t* entries);

// The header of a BGD file: a map of `width` × `height` positions of cells
// of `cell_width` × `cell_height` pixels, with `flags` (att, atl).
BgdHeader bgd_header(std::uint8_t width, std::uint8_t height, std::uint8_t cell_width, std::uint8_t cell_height,
                     std::uint16_t flags);

// MapW × MapH.
std::size_t bgd_position_count(const BgdHeader& header);
