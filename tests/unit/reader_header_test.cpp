// The reader header against the tools' own packing: decoding is the exact
// inverse of encoding for every field at 0, its largest value and one past
// it; and the checks and bounds of the header's functions.
#include "celltool/cel_format.h"
#include "tilewright/tilewright.h"

#include <gtest/gtest.h>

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
}  // namespace
