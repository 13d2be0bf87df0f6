#include "maptool/bgd_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(MapEntryFor, OnlyTheBlankByteBecomesTheBlankEntry)
{
    for (int input = 0; input < 255; ++input)
        EXPECT_EQ(map_entry_for(input), input);
    EXPECT_EQ(map_entry_for(255), 0xFFFF);
}

struct SizeCase {
    std::uint8_t flags_high_byte;
    std::uint8_t map_width;
    std::uint8_t map_height;
    std::size_t expected;
};

class BgdFileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(BgdFileSize, FollowsPositionsAndFlags)
{
    BgdHeader header = kDefaultBgdHeader;
    header[3] = GetParam().flags_high_byte;
    header[kBgdMapWidthOffset] = GetParam().map_width;
    header[kBgdMapHeightOffset] = GetParam().map_height;
    EXPECT_EQ(bgd_file_size(header), GetParam().expected);
}

// A table reads best as written, a case to a line or two.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, BgdFileSize,
                         testing::Values(SizeCase{0x00, 10, 8, 168}, SizeCase{0x40, 10, 8, 248},
                                         SizeCase{0xC0, 10, 8, 328}, SizeCase{0x80, 10, 8, 168},
                                         SizeCase{0xC0, 0, 8, 8}, SizeCase{0x40, 7, 0, 8},
                                         SizeCase{0xC0, 255, 255, 260108}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             const SizeCase& c = info.param;
                             return "flags_" + std::to_string(c.flags_high_byte) + "_map_" + std::to_string(c.map_width) +
                                    "_by_" + std::to_string(c.map_height);
                         });
// clang-format on

TEST(BgdHeaderDefaults, AreTheDocumentedBytes)
{
    const BgdHeader expected = {0x23, 0x00, 0x00, 0x00, 0x0A, 0x08, 0x20, 0x20};
    EXPECT_EQ(kDefaultBgdHeader, expected);
}
}  // namespace
