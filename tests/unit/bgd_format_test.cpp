/*
 * Checks how one-byte map cells become two-byte little-endian BGD entries, and how the eight
 * header bytes are laid out, against literal bytes. Both converters turn 255 into 0xFFFF; they
 * differ in reporting, as convert_map_bytes prints while pack_map_entries returns the number of
 * blanks.
 */
#include "maptool/bgd_format.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
TEST(ConvertMapBytes, OnlyTheBlankByteBecomesTheBlankEntry)
{
    std::uint8_t map[256];
    for (int input = 0; input < 256; ++input)
        map[input] = static_cast<std::uint8_t>(input);
    std::uint8_t entries[512];
    {
        ConsoleCapture console;
        convert_map_bytes(map, 256, entries);
        EXPECT_EQ(console.text(), "Blank...");
    }
    // Stops at 254, because 255 is the blank, checked on its own below.
    for (int input = 0; input < 255; ++input)
        EXPECT_EQ(entries[2 * input] | (entries[2 * input + 1] << 8), input);
    EXPECT_EQ(entries[510] | (entries[511] << 8), 0xFFFF);  // as bgd(5) documents it
}

TEST(PackMapEntries, CountsTheBlanksAndPrintsNothing)
{
    const std::uint8_t map[] = {7, 255, 254, 255};
    std::uint8_t entries[8];
    ConsoleCapture console;
    EXPECT_EQ(pack_map_entries(map, 4, entries), 2u);
    EXPECT_EQ(console.text(), "");
    const std::uint8_t expected[] = {7, 0, 0xFF, 0xFF, 254, 0, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(entries, entries + 8, expected));
}

TEST(BgdHeaderOf, PutsEachFieldWhereTheFormatHasIt)
{
    // 0xC000 is stored low byte first, so bytes 2 and 3 are 0x00 and 0xC0.
    const BgdHeader expected = {0x23, 0x00, 0x00, 0xC0, 3, 2, 16, 8};
    EXPECT_EQ(bgd_header(3, 2, 16, 8, 0xC000), expected);
}

TEST(BgdHeaderDefaults, AreTheDocumentedBytes)
{
    const BgdHeader expected = {0x23, 0x00, 0x00, 0x00, 0x0A, 0x08, 0x20, 0x20};
    EXPECT_EQ(kDefaultBgdHeader, expected);
}
}  // namespace
