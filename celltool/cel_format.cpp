#include "celltool/cel_format.h"

#include "frame/le_word.h"

#include <iterator>

std::uint16_t cel_cell_count(const CelHeader& header) { return get_le16(&header[kCelCountOffset]); }

void store_cell_field(std::uint8_t* record, const CellField& field, std::int32_t value)
{
    std::uint8_t* word_bytes = record + field.word_offset;
    const std::uint32_t bits = (static_cast<std::uint32_t>(value) << field.shift) & field.mask;
    const std::uint32_t kept = get_le16(word_bytes) & ~static_cast<std::uint32_t>(field.mask);
    put_le16(word_bytes, static_cast<std::uint16_t>(kept | bits));
}

void pack_cell_record(std::uint8_t* record, const std::int32_t* values)
{
    std::uint16_t words[kCellRecordSize / 2] = {};
    for (std::size_t i = 0; i < kCellValueCount; ++i) {
        const CellField& field = kCellValueFields[i];
        const std::uint32_t bits = (static_cast<std::uint32_t>(values[i]) << field.shift) & field.mask;
        words[field.word_offset / 2] = static_cast<std::uint16_t>(words[field.word_offset / 2] | bits);
    }
    for (std::size_t word = 0; word < std::size(words); ++word)
        put_le16(record + 2 * word, words[word]);
}

std::size_t cel_file_size(const CelHeader& header)
{
    const std::size_t cells = cel_cell_count(header);
    return kHeaderSize + cells * kCellRecordSize + attr_block_size(header, cells);
}
