// The Tiled map targets' one property: whatever the bytes, reading and
// importing a map either fails with a message or gives a BGD file of the
// size its header calls for; and a map that imports, written as a Tiled map
// again (what tiledump --tiled writes) and read back, gives the same bytes;
// its objects, templates resolved, give an objects file that the reader
// header checks, or a refusal.
#pragma once

#include <cstddef>
#include <cstdint>

void check_tiled_map(const std::uint8_t* data, std::size_t size);
