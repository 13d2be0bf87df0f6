#include "maptool/bgd_format.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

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
    for (int input = 0; input < 255; ++input)
        EXPECT_EQ(entries[2 * input] | (entries[2 * input + 1] << 8), input);
    EXPECT_EQ(entries[510] | (entries[511] << 8), kBlankEntry);
}

TEST(BgdHeaderDefaults, AreTheDocumentedBytes)
{
    const BgdHeader expected = {0x23, 0x00, 0x00, 0x00, 0x0A, 0x08, 0x20, 0x20};
    EXPECT_EQ(kDefaultBgdHeader, expected);
}
}  // namespace
