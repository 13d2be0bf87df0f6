/*
 * Builds a map of 255 by 255, the largest size that one header byte for each side can hold, and
 * checks every position of the written file against the input, then the length of the console
 * text.
 */
#include "maptool/bgd_builder.h"

#include "support/console_capture.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

TEST(BgdBuilder, LargestMapStreamsEveryPositionInRowOrder)
{
    const fs::path dir = fresh_test_dir("bgd_builder_test_largest");
    std::string map;
    // 7 shares no factor with 256, so the values step through all 256 bytes: position 73 gives 511
    // % 256 = 255, the first blank, and the 65025 positions hold 254 blanks.
    for (std::size_t k = 0; k < 255u * 255u; ++k)
        map.push_back(static_cast<char>((k * 7) % 256));
    std::ofstream(dir / "m.raw", std::ios::binary) << map;

    ConsoleCapture console;
    BgdHeader header = kDefaultBgdHeader;
    header[3] = 0xC0;
    header[kBgdMapWidthOffset] = 255;
    header[kBgdMapHeightOffset] = 255;
    const std::uint8_t result = build_bgd_file(header, (dir / "m.raw").string(), (dir / "o.bgd").string());
    // Taken before the first check, so that nothing a failing check prints is counted.
    const std::size_t console_size = console.text().size();

    EXPECT_EQ(result, kBgdBuilt);
    const std::string file = read_whole_file(dir / "o.bgd");
    // 8 + 4 * 65025: the header, two bytes for each position, then as many bytes again, all zero.
    ASSERT_EQ(file.size(), 260108u);
    std::size_t blanks = 0;
    for (std::size_t k = 0; k < map.size(); ++k) {
        const auto input = static_cast<unsigned char>(map[k]);
        const unsigned low = static_cast<unsigned char>(file[8 + 2 * k]);
        const unsigned high = static_cast<unsigned char>(file[9 + 2 * k]);
        blanks += input == 255;
        ASSERT_EQ(low | high << 8, input == 255 ? 0xFFFFu : input) << "position " << k;
    }
    EXPECT_EQ(file.find_first_not_of('\0', 8 + 2 * map.size()), std::string::npos);
    EXPECT_EQ(console_size, blanks * std::string("Blank...").size() + std::string("16bits configuration.\n").size());
    fs::remove_all(dir);
}
}  // namespace
