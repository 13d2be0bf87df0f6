/*
 * Packs one-byte cell indexes into two-byte map entries and builds and measures the header that
 * precedes them.
 */
#include "maptool/bgd_format.h"

#include "frame/console.h"

std::size_t pack_map_entries(const std::uint8_t* map, std::size_t count, std::uint8_t* entries)
{
    std::size_t blanks = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const bool blank = map[k] == kBlankInput;
        blanks += blank;
        // The blank entry 0xFFFF: the input byte 255 and a high byte of 255.
        entries[2 * k] = map[k];
        // Low byte first: index 7 becomes 07 00, and 255 becomes FF FF, so 255 can't serve as a
        // cell index.
        entries[2 * k + 1] = blank ? 0xFF : 0x00;
    }
    return blanks;
}

void convert_map_bytes(const std::uint8_t* map, std::size_t count, std::uint8_t* entries)
{
    console_repeat("Blank...", pack_map_entries(map, count, entries));
}

BgdHeader bgd_header(std::uint8_t width, std::uint8_t height, std::uint8_t cell_width, std::uint8_t cell_height,
                     std::uint16_t flags)
{
    // Starting from the default supplies the ID and version; the fields set below replace the
    // rest.
    BgdHeader header = kDefaultBgdHeader;
    put_le16(&header[kFlagsOffset], flags);
    header[kBgdMapWidthOffset] = width;
    header[kBgdMapHeightOffset] = height;
    header[kBgdCellWidthOffset] = cell_width;
    header[kBgdCellHeightOffset] = cell_height;
    return header;
}

std::size_t bgd_position_count(const BgdHeader& header)
{
    // At most 255 × 255 = 65025; a zero width or height gives no positions.
    return std::size_t{header[kBgdMapWidthOffset]} * header[kBgdMapHeightOffset];
}
