/*
 * Checks how cell values are packed into the bits of an eight-byte record, and what the default
 * header's bytes are. Records start as all zeros or all ones, take values through
 * store_cell_field, and are mostly compared whole, so a bit changed outside the field fails the
 * test just as a wrong value does. The fields of bytes 2 and 3, and those of bytes 6 and 7, share
 * a 16-bit number stored low byte first.
 */
#include "celltool/cel_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {
// The values stand in the order of kCellValueFields: u, v, clx, cly, abe, the two flags, tpn, abr,
// tpf, csn, bno.
CellRecord record_of(const std::array<std::int32_t, kCellValueCount>& values)
{
    // Starts from zeros, so the bits that no field covers are zero in the result.
    CellRecord record{};
    for (std::size_t i = 0; i < kCellValueCount; ++i)
        store_cell_field(record.data(), kCellValueFields[i], values[i]);
    return record;
}

TEST(CellRecordPacking, PacksEveryFieldInPlace)
{
    // Bytes 2 and 3: clx 2, cly 481 shifted by 6 (0x7840) and abe at bit 15 make 0xF842, stored as
    // 0x42, 0xF8. Bytes 6 and 7: 5 + (2 << 5) + (1 << 7) + (3 << 9) + (1 << 13) is 0x26C5.
    const CellRecord expected = {0x80, 0x40, 0x42, 0xF8, 0x01, 0x00, 0xC5, 0x26};
    EXPECT_EQ(record_of({128, 64, 2, 481, 1, 1, 0, 5, 2, 1, 3, 1}), expected);
}

struct SingleFieldCase {
    const char* name;
    CellField field;
    // May be too large for the field or negative; the low bits that fit are kept, so 300 in the
    // eight bits of u leaves 300 - 256 = 44.
    std::int32_t value;
    CellRecord expected;
};

class SingleField : public testing::TestWithParam<SingleFieldCase> {};

TEST_P(SingleField, LandsInItsBitsOnly)
{
    CellRecord record{};
    store_cell_field(record.data(), GetParam().field, GetParam().value);
    EXPECT_EQ(record, GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, SingleField,
    testing::Values(SingleFieldCase{"u_300_keeps_44", kFieldU, 300, {44, 0, 0, 0, 0, 0, 0, 0}},
                    SingleFieldCase{"v_minus_1", kFieldV, -1, {0, 0xFF, 0, 0, 0, 0, 0, 0}},
                    SingleFieldCase{"clx_largest", kFieldClx, 63, {0, 0, 0x3F, 0x00, 0, 0, 0, 0}},
                    SingleFieldCase{"clx_64_keeps_0", kFieldClx, 64, {0, 0, 0, 0, 0, 0, 0, 0}},
                    SingleFieldCase{"clx_minus_1", kFieldClx, -1, {0, 0, 0x3F, 0x00, 0, 0, 0, 0}},
                    SingleFieldCase{"cly_largest", kFieldCly, 511, {0, 0, 0xC0, 0x7F, 0, 0, 0, 0}},
                    SingleFieldCase{"abe", kFieldAbe, 1, {0, 0, 0x00, 0x80, 0, 0, 0, 0}},
                    SingleFieldCase{"abe_2_keeps_0", kFieldAbe, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
                    SingleFieldCase{"flag_bit_0", kFieldFlag0, 1, {0, 0, 0, 0, 0x01, 0x00, 0, 0}},
                    SingleFieldCase{"flag_bit_1_minus_1", kFieldFlag1, -1, {0, 0, 0, 0, 0x02, 0x00, 0, 0}},
                    SingleFieldCase{"tpn_largest", kFieldTpn, 31, {0, 0, 0, 0, 0, 0, 0x1F, 0x00}},
                    SingleFieldCase{"abr_largest", kFieldAbr, 3, {0, 0, 0, 0, 0, 0, 0x60, 0x00}},
                    SingleFieldCase{"tpf_largest", kFieldTpf, 3, {0, 0, 0, 0, 0, 0, 0x80, 0x01}},
                    SingleFieldCase{"csn_largest", kFieldCsn, 7, {0, 0, 0, 0, 0, 0, 0x00, 0x0E}},
                    SingleFieldCase{"bno_is_bit_13", kFieldBno, 1, {0, 0, 0, 0, 0, 0, 0x00, 0x20}},
                    SingleFieldCase{"bno_minus_1", kFieldBno, -1, {0, 0, 0, 0, 0, 0, 0x00, 0x20}}),
    [](const testing::TestParamInfo<SingleFieldCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(CellRecordPacking, AllPageFieldsAtLargestLeaveUncoveredBitsClear)
{
    // The largest values together give 0x2FFF: bits 0 to 11 and bit 13 are set, while bit 12 and
    // the two top bits belong to no field.
    const CellRecord record = record_of({0, 0, 0, 0, 0, 0, 0, 31, 3, 3, 7, 1});
    EXPECT_EQ(record[6], 0xFF);
    EXPECT_EQ(record[7], 0x2F);
}

TEST(CellRecordPacking, AllOnesNeverReachUncoveredBits)
{
    // -1 has all its bits set, so a store that did not mask its value would spill into the
    // neighbouring bits, such as those above the two flags in byte 4.
    const CellRecord record = record_of({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    const CellRecord expected = {0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0xFF, 0x2F};
    EXPECT_EQ(record, expected);
}

TEST(CellRecordPacking, StoringReplacesOnlyTheFieldsBits)
{
    CellRecord record{};
    // Starting from ones shows that a store clears the old bits first. Clearing cly, bits 6 to 14,
    // turns 0xFFFF into 0x803F, which is 0x3F, 0x80 in bytes 2 and 3.
    record.fill(0xFF);
    store_cell_field(record.data(), kFieldCly, 0);
    const CellRecord expected = {0xFF, 0xFF, 0x3F, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(record, expected);
}

TEST(CelHeaderDefaults, AreTheDocumentedBytes)
{
    const CelHeader expected = {0x22, 0x03, 0x00, 0x00, 0x0C, 0x00, 0x03, 0x04};
    EXPECT_EQ(kDefaultCelHeader, expected);
}
}  // namespace
