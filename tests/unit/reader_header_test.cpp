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
    const unsigned fields[] = {cell.u,     cell.v,   cell.clx, cell.cly, cell.abe, cell.flag0,
                               cell.flag1, cell.tpn, cell.abr, cell.tpf, cell.csn, cell.bno};
    return fields[index];
}

TEST(ReaderHeader, DecodesEveryFieldAsTheToolPacksIt)
{
    for (std::size_t index = 0; index < kCellValueCount; ++index) {
        const CellField& field = kCellValueFields[index];
        const std::uint32_t largest = field.mask >> field.shift;
        for (const std::uint32_t value : {0u, largest, largest + 1}) {
            CellRecord record{};
            store_cell_field(record.data(), field, static_cast<std::int32_t>(value));
            tw_cell cell;
            tw_cel_decode(record.data(), &cell);
            EXPECT_EQ(decoded_field(cell, index), value & largest) << "field " << index << ", value " << value;
            for (std::size_t other = 0; other < kCellValueCount; ++other) {
                if (other != index) {
                    EXPECT_EQ(decoded_field(cell, other), 0u) << "field " << index << " reached field " << other;
                }
            }
        }
    }
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

TEST(ReaderHeader, ChecksTellWhatIsWrong)
{
    const auto cel = bytes({0x22, 3, 0, 0x40, 1, 0, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 0});
    EXPECT_EQ(tw_cel_check(cel.data(), cel.size()), TW_OK);
    EXPECT_EQ(tw_cel_check(cel.data(), 7), TW_TRUNCATED_HEADER);
    EXPECT_EQ(tw_cel_check(cel.data(), cel.size() - 1), TW_TOO_SHORT);
    auto longer = cel;
    longer.push_back(0);
    EXPECT_EQ(tw_cel_check(longer.data(), longer.size()), TW_TOO_LONG);
    EXPECT_EQ(tw_bgd_check(cel.data(), cel.size()), TW_WRONG_ID);
    auto none = bytes({0x22, 3, 0, 0, 0, 0, 3, 4});
    EXPECT_EQ(tw_cel_check(none.data(), none.size()), TW_NO_CELLS);
    auto version = bytes({0x23, 1, 0, 0, 0, 0, 32, 32});
    EXPECT_EQ(tw_bgd_check(version.data(), version.size()), TW_WRONG_VERSION);
    auto reserved = bytes({0x23, 0, 0, 0x20, 0, 0, 32, 32});
    EXPECT_EQ(tw_bgd_check(reserved.data(), reserved.size()), TW_RESERVED_FLAGS);
}

TEST(ReaderHeader, EntriesAndAttrAreBoundsChecked)
{
    const auto bgd = bytes({0x23, 0, 0, 0xC0, 2, 1, 16, 8, 5, 0, 0xFF, 0xFF, 0, 0, 7, 0});
    ASSERT_EQ(tw_bgd_check(bgd.data(), bgd.size()), TW_OK);
    unsigned entry = 0;
    ASSERT_TRUE(tw_bgd_entry(bgd.data(), bgd.size(), 0, 0, &entry));
    EXPECT_EQ(entry, 5u);
    ASSERT_TRUE(tw_bgd_entry(bgd.data(), bgd.size(), 1, 0, &entry));
    EXPECT_TRUE(tw_bgd_is_blank(entry));
    EXPECT_FALSE(tw_bgd_entry(bgd.data(), bgd.size(), 2, 0, &entry));
    EXPECT_FALSE(tw_bgd_entry(bgd.data(), bgd.size(), 0, 1, &entry));
    EXPECT_FALSE(tw_bgd_entry(bgd.data(), 10, 1, 0, &entry)) << "past the buffer";
    unsigned attr = 0;
    ASSERT_TRUE(tw_bgd_attr(bgd.data(), bgd.size(), 1, &attr));
    EXPECT_EQ(attr, 7u);
    EXPECT_FALSE(tw_bgd_attr(bgd.data(), bgd.size(), 2, &attr));
    tw_cell cell;
    EXPECT_FALSE(tw_cel_record(bgd.data(), 4, 0, &cell));
}

// The sizes that NumC (or MapW by MapH), att and atl call for.
struct SizeCase {
    std::vector<std::uint8_t> header;
    std::size_t expected;
};

TEST(ReaderHeader, FileSizesFollowTheCountAndTheFlags)
{
    const SizeCase cel_cases[] = {
        {{0x22, 3, 0, 0x00, 12, 0, 3, 4}, 104}, {{0x22, 3, 0, 0x40, 12, 0, 3, 4}, 116},
        {{0x22, 3, 0, 0xC0, 12, 0, 3, 4}, 128}, {{0x22, 3, 0, 0x80, 12, 0, 3, 4}, 104},
        {{0x22, 3, 0, 0xC0, 1, 0, 3, 4}, 18},   {{0x22, 3, 0, 0xC0, 0xFF, 0xFF, 3, 4}, 655358},
    };
    for (const SizeCase& c : cel_cases)
        EXPECT_EQ(tw_cel_file_size(c.header.data()), c.expected) << c.expected;
    const SizeCase bgd_cases[] = {
        {{0x23, 0, 0, 0x00, 10, 8, 32, 32}, 168},       {{0x23, 0, 0, 0x40, 10, 8, 32, 32}, 248},
        {{0x23, 0, 0, 0xC0, 10, 8, 32, 32}, 328},       {{0x23, 0, 0, 0x80, 10, 8, 32, 32}, 168},
        {{0x23, 0, 0, 0xC0, 0, 8, 32, 32}, 8},          {{0x23, 0, 0, 0x40, 7, 0, 32, 32}, 8},
        {{0x23, 0, 0, 0xC0, 255, 255, 32, 32}, 260108},
    };
    for (const SizeCase& c : bgd_cases)
        EXPECT_EQ(tw_bgd_file_size(c.header.data()), c.expected) << c.expected;
}

TEST(ReaderHeader, AccessorsReadTheirBytes)
{
    const std::uint8_t cel[] = {0x22, 3, 0x34, 0xC0, 5, 1, 7, 9};
    EXPECT_EQ(tw_flags(cel), 0xC034u);
    EXPECT_EQ(tw_cel_count(cel), 261u);
    EXPECT_EQ(tw_cel_cell_height(cel), 7u);
    EXPECT_EQ(tw_cel_cell_width(cel), 9u);
    const std::uint8_t bgd[] = {0x23, 0, 0, 0, 6, 4, 16, 8};
    EXPECT_EQ(tw_bgd_width(bgd), 6u);
    EXPECT_EQ(tw_bgd_height(bgd), 4u);
    EXPECT_EQ(tw_bgd_cell_width(bgd), 16u);
    EXPECT_EQ(tw_bgd_cell_height(bgd), 8u);
    EXPECT_TRUE(tw_bgd_entry_valid(254));
    EXPECT_FALSE(tw_bgd_entry_valid(255));
    EXPECT_FALSE(tw_bgd_entry_valid(0xFFFE));
    EXPECT_TRUE(tw_bgd_entry_valid(0xFFFF));
    const std::uint8_t reserved_flag[] = {0, 0, 0, 0, 4, 0, 0, 0};
    const std::uint8_t reserved_page[] = {0, 0, 0, 0, 0, 0, 0, 0x10};
    const std::uint8_t all_fields[] = {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0xFF, 0x2F};
    EXPECT_TRUE(tw_cel_reserved_bits(reserved_flag));
    EXPECT_TRUE(tw_cel_reserved_bits(reserved_page));
    EXPECT_FALSE(tw_cel_reserved_bits(all_fields));
}

TEST(ReaderHeader, EveryStatusHasItsOwnName)
{
    const tw_status statuses[] = {TW_OK,       TW_TRUNCATED_HEADER, TW_WRONG_ID, TW_WRONG_VERSION, TW_RESERVED_FLAGS,
                                  TW_NO_CELLS, TW_TOO_SHORT,        TW_TOO_LONG};
    std::vector<std::string> names;
    for (tw_status status : statuses) {
        const std::string name = tw_status_name(status);
        EXPECT_NE(name, "unknown status");
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        names.push_back(name);
    }
    EXPECT_STREQ(tw_status_name(TW_TOO_SHORT), "too short");
}
}  // namespace
