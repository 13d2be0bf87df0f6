// The flip bits' text read and written, and what they take of an entry.
#include "tiled/flip_bits.h"

#include <algorithm>

namespace {
// At most two digits reach `stoi`, so it can neither throw nor overflow. 16 to 99 still fail the
// range test, and a leading zero is taken: "07" is 7.
bool bit_number(const std::string& text, int& bit)
{
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    bit = std::stoi(text);
    return bit <= 15;
}
}  // namespace

bool FlipBits::parse(const std::string& text, FlipBits& bits)
{
    // Filled apart from `bits`, so a text refused halfway leaves the caller's value alone.
    FlipBits read;
    std::size_t from = 0;
    for (int flag = 0; flag < kFlipFlagCount; ++flag) {
        const bool last = flag == kFlipFlagCount - 1;
        const std::size_t comma = text.find(',', from);
        // The first two fields must end in a comma and the last must not, which refuses both "1,2"
        // and "1,2,3,4".
        if ((comma == std::string::npos) != last)
            return false;
        int bit = 0;
        if (!bit_number(text.substr(from, last ? std::string::npos : comma - from), bit))
            return false;
        // Looks only at the bits already read, so "3,4,3" fails at its third field.
        if (std::find(read.bits_, read.bits_ + flag, bit) != read.bits_ + flag)
            return false;
        read.bits_[flag] = bit;
        from = comma + 1;
    }
    bits = read;
    return true;
}

int FlipBits::widest() const { return *std::max_element(bits_, bits_ + kFlipFlagCount); }

std::uint32_t FlipBits::attr_mask() const
{
    std::uint32_t mask = 0;
    for (int bit : bits_)
        if (bit >= 0)
            mask |= 1u << bit;
    return mask;
}

std::string FlipBits::text() const
{
    return std::to_string(bits_[0]) + "," + std::to_string(bits_[1]) + "," + std::to_string(bits_[2]);
}

std::string flip_bits_misused(const std::string& text)
{
    return "--flip-bits takes three different bits from 0 to 15, as H,V,D: not " + (text.empty() ? "\"\"" : text);
}
