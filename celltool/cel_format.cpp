/*
 * Reads the cell count out of a header and rewrites one bit field of a record in place, both
 * through little-endian 16-bit words.
 */
#include "celltool/cel_format.h"

#include "frame/header.h"

std::uint16_t cel_cell_count(const CelHeader& header) { return get_le16(&header[kCelCountOffset]); }

void store_cell_field(std::uint8_t* record, const CellField& field, std::int32_t value)
{
    std::uint8_t* word_bytes = record + field.word_offset;
    // For cly (mask 0x7FC0, shift 6) the value 3 gives 0x00C0. Shifting as unsigned keeps negative
    // values well defined, and the mask drops what does not fit.
    const std::uint32_t bits = (static_cast<std::uint32_t>(value) << field.shift) & field.mask;
    const std::uint32_t kept = get_le16(word_bytes) & ~static_cast<std::uint32_t>(field.mask);
    put_le16(word_bytes, static_cast<std::uint16_t>(kept | bits));
}
