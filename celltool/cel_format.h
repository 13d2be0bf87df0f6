// The CEL file: an 8-byte header, one 8-byte record per cell, and an optional
// ATTR block. Records are byte arrays packed little-endian by mask and shift.
#pragma once

#include "frame/header.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

using CelHeader = HeaderBytes;

constexpr std::size_t kCelCountOffset = 4;  // NumC, 16 bits
constexpr std::size_t kCelHeightOffset = 6;
constexpr std::size_t kCelWidthOffset = 7;

constexpr std::uint8_t kCelId = 0x22;
constexpr std::uint8_t kCelVersion = 3;

// ID 0x22, version 3, no flags, 12 cells of 4 by 3.
constexpr CelHeader kDefaultCelHeader = {kCelId, kCelVersion, 0x00, 0x00, 12, 0, 3, 4};

constexpr std::size_t kCellRecordSize = 8;
using CellRecord = std::array<std::uint8_t, kCellRecordSize>;
// A record being built: its four 16-bit words.
using CellWords = std::uint16_t[kCellRecordSize / 2];

// A value's place in a record: the bits of `mask` in the little-endian word
// at `word_offset`, the value's lowest bit at `shift`.
struct CellField {
    std::size_t word_offset;
    std::uint16_t mask;
    unsigned shift;
};

constexpr std::size_t kUvWord = 0;
constexpr std::size_t kLutWord = 2;
constexpr std::size_t kFlagWord = 4;
constexpr std::size_t kPageWord = 6;

constexpr CellField kFieldU = {kUvWord, 0x00FF, 0};
constexpr CellField kFieldV = {kUvWord, 0xFF00, 8};
constexpr CellField kFieldClx = {kLutWord, 0x003F, 0};
constexpr CellField kFieldCly = {kLutWord, 0x7FC0, 6};
constexpr CellField kFieldAbe = {kLutWord, 0x8000, 15};
constexpr CellField kFieldFlag0 = {kFlagWord, 0x0001, 0};
constexpr CellField kFieldFlag1 = {kFlagWord, 0x0002, 1};
constexpr CellField kFieldTpn = {kPageWord, 0x001F, 0};
constexpr CellField kFieldAbr = {kPageWord, 0x0060, 5};
constexpr CellField kFieldTpf = {kPageWord, 0x0180, 7};
constexpr CellField kFieldCsn = {kPageWord, 0x0E00, 9};
// Bit 12 of the page word stays 0: bno is bit 13.
constexpr CellField kFieldBno = {kPageWord, 0x2000, 13};

// The twelve values of a description line, in the order they stand.
constexpr std::size_t kCellValueCount = 12;
constexpr std::array<CellField, kCellValueCount> kCellValueFields = {
    kFieldU,     kFieldV,   kFieldClx, kFieldCly, kFieldAbe, kFieldFlag0,
    kFieldFlag1, kFieldTpn, kFieldAbr, kFieldTpf, kFieldCsn, kFieldBno,
};

// Their names, as cel(5) gives them, in the same order.
constexpr const char* kCellValueNames[kCellValueCount] = {"u",     "v",   "clx", "cly", "abe", "flag0",
                                                          "flag1", "tpn", "abr", "tpf", "csn", "bno"};

// The largest value a field holds.
constexpr unsigned largest_value(const CellField& field) { return field.mask >> field.shift; }

// Every value has bits of its own (a field left out of the table would have
// none), and no two fields share a bit.
constexpr bool fields_are_disjoint()
{
    for (std::size_t i = 0; i < kCellValueCount; ++i) {
        if (kCellValueFields[i].mask == 0)
            return false;
        for (std::size_t j = i + 1; j < kCellValueCount; ++j)
            if (kCellValueFields[i].word_offset == kCellValueFields[j].word_offset &&
                (kCellValueFields[i].mask & kCellValueFields[j].mask) != 0)
                return false;
    }
    return true;
}
static_assert(fields_are_disjoint(), "each bit of a record belongs to one field at most");

std::uint16_t cel_cell_count(const CelHeader& header);

// Replaces the field's bits with the value's low bits; other bits stay.
void store_cell_field(std::uint8_t* record, const CellField& field, std::int32_t value);

// Adds a value's low bits to the field's word of a record being built, the
// field's mask and shift known when compiling: a few instructions.
template <std::size_t Field> void add_cell_field_bits(CellWords& words, std::uint32_t value)
{
    constexpr CellField field = kCellValueFields[Field];
    words[field.word_offset / 2] |= static_cast<std::uint16_t>((value << field.shift) & field.mask);
}

// The record from its words, little-endian.
inline void put_cell_words(std::uint8_t* record, const CellWords& words)
{
    for (std::size_t word = 0; word < kCellRecordSize / 2; ++word)
        put_le16(record + 2 * word, words[word]);
}

// Adds each value to its field, one field of the table after another.
template <std::size_t... Field>
void pack_cell_fields(CellWords& words, const std::int32_t* values, std::index_sequence<Field...>)
{
    (add_cell_field_bits<Field>(words, static_cast<std::uint32_t>(values[Field])), ...);
}

// The record of a complete line: every field from its value, in the order of
// kCellValueFields, and the bits that no field covers 0.
inline void pack_cell_record(std::uint8_t* record, const std::int32_t* values)
{
    CellWords words = {};
    pack_cell_fields(words, values, std::make_index_sequence<kCellValueCount>());
    put_cell_words(record, words);
}
