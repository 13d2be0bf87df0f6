// The ATTR bits that keep a tile's three flips (--flip-bits H,V,D, and the
// map property flip_bits that tiledump --tiled writes), decoded once into
// one value, as a gid's flags are: off, or three different bits 0 to 15.
#pragma once

#include "tiled/tiled_map.h"

#include <cstdint>
#include <string>

class FlipBits {
public:
    FlipBits() = default;  // off: the ATTR entries hold no flips
    FlipBits(int horizontal, int vertical, int diagonal) : bits_{horizontal, vertical, diagonal} {}

    // "H,V,D": three different bits from 0 to 15; false, and `bits` as it
    // was, for any other text.
    static bool parse(const std::string& text, FlipBits& bits);

    bool keeps() const { return bits_[0] >= 0; }
    int bit(int flag) const { return bits_[flag]; }
    // The highest of the three, -1 when off.
    int widest() const;
    // A bit past 7: the entries must be 16 bits wide.
    bool needs_16_bits() const { return widest() >= 8; }
    // The ATTR bits the flips take, 0 when off.
    std::uint32_t attr_mask() const;
    // As parse takes it: "13,14,15".
    std::string text() const;

private:
    int bits_[kFlipFlagCount] = {-1, -1, -1};
};

// What a usage error says of a --flip-bits text that FlipBits::parse refuses.
std::string flip_bits_misused(const std::string& text);
