#include "maptool/bgd_format.h"

MapEntry map_entry_for(int input_byte)
{
    return input_byte == kBlankInput ? kBlankEntry : static_cast<MapEntry>(input_byte);
}

std::size_t bgd_position_count(const BgdHeader& header)
{
    return std::size_t{header[kBgdMapWidthOffset]} * header[kBgdMapHeightOffset];
}

std::size_t bgd_file_size(const BgdHeader& header)
{
    const std::size_t positions = bgd_position_count(header);
    return kHeaderSize + positions * kMapEntrySize + attr_block_size(header, positions);
}
