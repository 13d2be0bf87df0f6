// The reader header against the tools' own packing: decoding is the exact
// inverse of encoding for every field at 0, its largest value and one past
// it; and the checks and bounds of the header's functions.
#include "celltool/cel_format.h"
#include "tilewright/tilewright.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// The decoded value of field `index` (in the order of a description line).
unsigned decoded_field(const tw_cell& cell, std::size_t index)
{
    // The order here must match kCellValueFields, because the test uses one index for both: it
    // packs through the table's entry and reads back through this array.
    const unsigned fields[] = {cell.u,     cell.v,   cell.clx, cell.cly, cell.abe, cell.flag0,
                               cell.flag1, cell.tpn, cell.abr, cell.tpf, cell.csn, cell.bno};
    return fields[index];
}

TEST(ReaderHeader, DecodesEveryFieldAsTheToolPacksIt)
{
    for (std::size_t index = 0; index < kCellValueCount; ++index) {
        const CellField& field = kCellValueFields[index];
        // Shifting the mask down to bit 0 gives the field's largest value. For an 8-bit field the
        // three values tried are 0, 255 and 256, and 256 has to come back as 0 because only the
        // bits under the mask may be stored.
        const std::uint32_t largest = field.mask >> field.shift;
        for (const std::uint32_t value : {0u, largest, largest + 1}) {
            // Starts from zero for each value, so a nonzero bit found in another field can only
            // come from the one store below.
            CellRecord record{};
            store_cell_field(record.data(), field, static_cast<std::int32_t>(value));
            tw_cell cell;
            tw_cel_decode(record.data(), &cell);
            EXPECT_EQ(decoded_field(cell, index), value & largest) << "field " << index << ", value " << value;
            // A field read or written with a wrong shift or mask can still agree with itself.
            // Looking at the other fields shows bits that spill over, above all for the value one
            // past the largest.
            for (std::size_t other = 0; other < kCellValueCount; ++other) {
                if (other != index) {
                    EXPECT_EQ(decoded_field(cell, other), 0u) << "field " << index << " reached field " << other;
                }
            }
        }
    }
}

// Takes ints so that the lists can be written as plain numbers; building the vector from a pair of
// iterators converts each to a byte, where a braced list of int variables would be refused as
// narrowing.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

TEST(ReaderHeader, ChecksTellWhatIsWrong)
{
    // 17 bytes that fit exactly: 8 of header, one record of 8, and one attribute byte, called for
    // by 0x40 in the flags' high byte. The cases below each disturb one thing about it.
    const auto cel = bytes({0x22, 3, 0, 0x40, 1, 0, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 0});
    EXPECT_EQ(tw_cel_check(cel.data(), cel.size()), TW_OK);
    EXPECT_EQ(tw_cel_check(cel.data(), 7), TW_TRUNCATED_HEADER);
    EXPECT_EQ(tw_cel_check(cel.data(), cel.size() - 1), TW_TOO_SHORT);
    auto longer = cel;
    longer.push_back(0);
    EXPECT_EQ(tw_cel_check(longer.data(), longer.size()), TW_TOO_LONG);
    EXPECT_EQ(tw_bgd_check(cel.data(), cel.size()), TW_WRONG_ID);
    // The count is 0 and the length is the 8 bytes that such a header calls for, so the missing
    // cells are the only thing to report.
    auto none = bytes({0x22, 3, 0, 0, 0, 0, 3, 4});
    EXPECT_EQ(tw_cel_check(none.data(), none.size()), TW_NO_CELLS);
    // A map of 0 by 0 needs no data after the header, which leaves the version byte as the only
    // fault here and the flag 0x2000 as the only one in the next case.
    auto version = bytes({0x23, 1, 0, 0, 0, 0, 32, 32});
    EXPECT_EQ(tw_bgd_check(version.data(), version.size()), TW_WRONG_VERSION);
    auto reserved = bytes({0x23, 0, 0, 0x20, 0, 0, 32, 32});
    EXPECT_EQ(tw_bgd_check(reserved.data(), reserved.size()), TW_RESERVED_FLAGS);
}

TEST(ReaderHeader, EntriesAndAttrAreBoundsChecked)
{
    // A map of 2 by 1 with 16-bit attributes: the entries 5 and 0xFFFF take bytes 8 to 11, the
    // attributes 0 and 7 bytes 12 to 15.
    const auto bgd = bytes({0x23, 0, 0, 0xC0, 2, 1, 16, 8, 5, 0, 0xFF, 0xFF, 0, 0, 7, 0});
    ASSERT_EQ(tw_bgd_check(bgd.data(), bgd.size()), TW_OK);
    unsigned entry = 0;
    ASSERT_TRUE(tw_bgd_entry(bgd.data(), bgd.size(), 0, 0, &entry));
    EXPECT_EQ(entry, 5u);
    ASSERT_TRUE(tw_bgd_entry(bgd.data(), bgd.size(), 1, 0, &entry));
    EXPECT_TRUE(tw_bgd_is_blank(entry));
    // Column 2 of a map 2 wide and, below, row 1 of a map 1 high: each is the first position
    // outside.
    EXPECT_FALSE(tw_bgd_entry(bgd.data(), bgd.size(), 2, 0, &entry));
    EXPECT_FALSE(tw_bgd_entry(bgd.data(), bgd.size(), 0, 1, &entry));
    // The map does have this position, but its entry lies in bytes 10 and 11, and the length given
    // ends before them. The bound is therefore the length passed in as well as the size in the
    // header.
    EXPECT_FALSE(tw_bgd_entry(bgd.data(), 10, 1, 0, &entry)) << "past the buffer";
    unsigned attr = 0;
    // Attributes are addressed by one running index, not by column and row. Index 1 is found at 8
    // + 2 * 2 + 1 * 2 = 14.
    ASSERT_TRUE(tw_bgd_attr(bgd.data(), bgd.size(), 1, &attr));
    EXPECT_EQ(attr, 7u);
    EXPECT_FALSE(tw_bgd_attr(bgd.data(), bgd.size(), 2, &attr));
    tw_cell cell;
    // Four bytes cannot even hold the 8-byte header, so no record can be read.
    EXPECT_FALSE(tw_cel_record(bgd.data(), 4, 0, &cell));
}

// The sizes that NumC (or MapW by MapH), att and atl call for.
struct FileSizeCase {
    // Bit 0x40 adds one attribute byte per cell or position, and 0x80 beside it makes that two.
    // 0x80 alone adds nothing, so those cases expect the same size as no flags at all.
    std::uint8_t flags_high_byte;
    std::uint8_t count_low;   // NumC's low byte, or MapW
    std::uint8_t count_high;  // NumC's high byte, or MapH
    std::size_t expected;
};

class CelFileSize : public testing::TestWithParam<FileSizeCase> {};

// The size is 8 + 8 * count plus the attributes: 12 cells give 104, then 116 with one byte each
// and 128 with two. The largest count, 65535, gives 8 + 65535 * 10 = 655358, which needs more than
// 16 bits.
TEST_P(CelFileSize, FollowsCountAndFlags)
{
    const FileSizeCase& c = GetParam();
    const std::uint8_t header[] = {0x22, 3, 0, c.flags_high_byte, c.count_low, c.count_high, 3, 4};
    EXPECT_EQ(tw_cel_file_size(header), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, CelFileSize,
                         testing::Values(FileSizeCase{0x00, 12, 0, 104}, FileSizeCase{0x40, 12, 0, 116},
                                         FileSizeCase{0xC0, 12, 0, 128}, FileSizeCase{0x80, 12, 0, 104},
                                         FileSizeCase{0xC0, 1, 0, 18},
                                         FileSizeCase{0xC0, 0xFF, 0xFF, 655358}),
                         [](const testing::TestParamInfo<FileSizeCase>& info) {
                             const FileSizeCase& c = info.param;
                             // std::to_string prints the byte as a decimal number, so 0x40 appears
                             // in the test's name as flags_64.
                             return "flags_" + std::to_string(c.flags_high_byte) + "_cells_" +
                                    std::to_string(c.count_low + 256 * c.count_high);
                         });
// clang-format on

class BgdFileSize : public testing::TestWithParam<FileSizeCase> {};

// Each position takes a 2-byte entry plus its attribute: 10 by 8 gives 8 + 80 * 2 = 168, or 328
// with 16-bit attributes. If either side is 0 the header's 8 bytes remain.
TEST_P(BgdFileSize, FollowsPositionsAndFlags)
{
    const FileSizeCase& c = GetParam();
    const std::uint8_t header[] = {0x23, 0, 0, c.flags_high_byte, c.count_low, c.count_high, 32, 32};
    EXPECT_EQ(tw_bgd_file_size(header), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, BgdFileSize,
                         testing::Values(FileSizeCase{0x00, 10, 8, 168}, FileSizeCase{0x40, 10, 8, 248},
                                         FileSizeCase{0xC0, 10, 8, 328}, FileSizeCase{0x80, 10, 8, 168},
                                         FileSizeCase{0xC0, 0, 8, 8}, FileSizeCase{0x40, 7, 0, 8},
                                         FileSizeCase{0xC0, 255, 255, 260108}),
                         [](const testing::TestParamInfo<FileSizeCase>& info) {
                             const FileSizeCase& c = info.param;
                             return "flags_" + std::to_string(c.flags_high_byte) + "_map_" +
                                    std::to_string(c.count_low) + "_by_" + std::to_string(c.count_high);
                         });
// clang-format on

TEST(ReaderHeader, AccessorsReadTheirBytes)
{
    // Two-byte values have their low byte first: the flags 0x34, 0xC0 read as 0xC034, and the
    // count 5, 1 as 5 + 256 = 261. The last two bytes are height, then width.
    const std::uint8_t cel[] = {0x22, 3, 0x34, 0xC0, 5, 1, 7, 9};
    EXPECT_EQ(tw_flags(cel), 0xC034u);
    EXPECT_EQ(tw_cel_count(cel), 261u);
    EXPECT_EQ(tw_cel_cell_height(cel), 7u);
    EXPECT_EQ(tw_cel_cell_width(cel), 9u);
    // Here the last two bytes are width, then height, the reverse of the order above; the unequal
    // sizes 16 and 8 would show a swap.
    const std::uint8_t bgd[] = {0x23, 0, 0, 0, 6, 4, 16, 8};
    EXPECT_EQ(tw_bgd_width(bgd), 6u);
    EXPECT_EQ(tw_bgd_height(bgd), 4u);
    EXPECT_EQ(tw_bgd_cell_width(bgd), 16u);
    EXPECT_EQ(tw_bgd_cell_height(bgd), 8u);
    // 254 is the last valid index. Above it only 0xFFFF is accepted, the value that marks a blank
    // position.
    EXPECT_TRUE(tw_bgd_entry_valid(254));
    EXPECT_FALSE(tw_bgd_entry_valid(255));
    EXPECT_FALSE(tw_bgd_entry_valid(0xFFFE));
    EXPECT_TRUE(tw_bgd_entry_valid(0xFFFF));
    // One bit each: 0x04 in byte 4, then 0x10 in byte 7. The third record sets the bits around
    // them, 0x03 and 0x2F, and must not be reported.
    const std::uint8_t reserved_flag[] = {0, 0, 0, 0, 4, 0, 0, 0};
    const std::uint8_t reserved_page[] = {0, 0, 0, 0, 0, 0, 0, 0x10};
    const std::uint8_t all_fields[] = {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0xFF, 0x2F};
    EXPECT_TRUE(tw_cel_reserved_bits(reserved_flag));
    EXPECT_TRUE(tw_cel_reserved_bits(reserved_page));
    EXPECT_FALSE(tw_cel_reserved_bits(all_fields));
}

TEST(ReaderHeader, EveryStatusHasItsOwnName)
{
    // Written out by hand, so a status added to the header is tested only once it is listed here
    // too.
    const tw_status statuses[] = {TW_OK,       TW_TRUNCATED_HEADER, TW_WRONG_ID, TW_WRONG_VERSION, TW_RESERVED_FLAGS,
                                  TW_NO_CELLS, TW_TOO_SHORT,        TW_TOO_LONG, TW_PAST_LIMITS,   TW_BAD_RECORD};
    std::vector<std::string> names;
    for (tw_status status : statuses) {
        const std::string name = tw_status_name(status);
        EXPECT_NE(name, "unknown status");
        // Counts among the names gathered so far, which is why the name is added only afterwards.
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        names.push_back(name);
    }
    EXPECT_STREQ(tw_status_name(TW_TOO_SHORT), "too short");
}

TEST(ReaderHeader, CellsOfAMapAreCheckedAgainstTheCelFile)
{
    const auto bgd = bytes({0x23, 0, 0, 0, 3, 1, 16, 8, 1, 0, 0xFF, 0xFF, 4, 0});
    // Both are bare headers without the records they announce: the check takes the number of cells
    // from the header and does not need the cells themselves.
    const auto five = bytes({0x22, 3, 0, 0, 5, 0, 3, 4});
    const auto four = bytes({0x22, 3, 0, 0, 4, 0, 3, 4});
    // Starts away from 0 so that the 0 expected after a successful check shows that x was written.
    unsigned x = 9;
    unsigned y = 9;
    EXPECT_TRUE(tw_bgd_check_cells(bgd.data(), bgd.size(), five.data(), five.size(), &x, &y));
    EXPECT_EQ(x, 0u);
    // Four cells have the indices 0 to 3, so entry 4 fails, and x and y name its position. The
    // 0xFFFF before it is passed over as blank.
    EXPECT_FALSE(tw_bgd_check_cells(bgd.data(), bgd.size(), four.data(), four.size(), &x, &y)) << "index 4 of 4 cells";
    EXPECT_EQ(x, 2u);
    EXPECT_EQ(y, 0u);
    // Twelve bytes end before the third entry. Null is accepted for x and y when the position is
    // not wanted.
    EXPECT_FALSE(tw_bgd_check_cells(bgd.data(), 12, five.data(), five.size(), nullptr, nullptr)) << "cut short";
    EXPECT_FALSE(tw_bgd_check_cells(bgd.data(), bgd.size(), five.data(), 4, nullptr, nullptr));
}
}  // namespace
