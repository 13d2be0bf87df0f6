// The flip bits decoded once: which texts are three different bits from 0
// to 15, and what a parsed value says of the entries it needs.
#include "tiled/flip_bits.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Runs FlipBits::parse() over a table of texts and compares the mask and the entry width of each
// accepted value with the figures in its row. One test body serves accepted and refused rows alike
// and leaves early for the refused, whose mask and width are not read. A default-made FlipBits,
// which keeps no bits at all, is tested apart from the table.
struct FlipBitsCase {
    const char* name;
    std::string text;
    bool parsed;
    // One bit is set for each number in the text: "7,6,8" gives 0x80 + 0x40 + 0x100 = 0x1C0. Bit 8
    // lies past a byte, so that row needs 16-bit entries.
    std::uint32_t mask;
    bool needs_16_bits;
};

class FlipBitsText : public testing::TestWithParam<FlipBitsCase> {};

TEST_P(FlipBitsText, ParsesThreeDifferentBitsAndNothingElse)
{
    const FlipBitsCase& c = GetParam();
    // Starts from valid bits that no accepted row uses, so a parse that changes them on refusal
    // shows up, and so does one that accepts without storing.
    FlipBits bits(1, 2, 3);
    EXPECT_EQ(FlipBits::parse(c.text, bits), c.parsed);
    if (!c.parsed) {
        EXPECT_EQ(bits.text(), "1,2,3") << "a refused text changed the bits";
        return;
    }
    EXPECT_TRUE(bits.keeps());
    // The order is part of the value: "7,6,8" must not come back sorted.
    EXPECT_EQ(bits.text(), c.text);
    EXPECT_EQ(bits.attr_mask(), c.mask);
    EXPECT_EQ(bits.needs_16_bits(), c.needs_16_bits);
}

INSTANTIATE_TEST_SUITE_P(, FlipBitsText,
                         testing::Values(FlipBitsCase{"low", "0,1,2", true, 0x7, false},
                                         FlipBitsCase{"high", "13,14,15", true, 0xE000, true},
                                         FlipBitsCase{"one_past_7", "7,6,8", true, 0x1C0, true},
                                         FlipBitsCase{"empty", "", false, 0, false},
                                         FlipBitsCase{"two", "0,1", false, 0, false},
                                         FlipBitsCase{"four", "0,1,2,3", false, 0, false},
                                         FlipBitsCase{"repeated", "1,2,1", false, 0, false},
                                         FlipBitsCase{"past_15", "0,1,16", false, 0, false},
                                         FlipBitsCase{"leading_comma", ",1,2", false, 0, false},
                                         FlipBitsCase{"signed", "+1,2,3", false, 0, false},
                                         FlipBitsCase{"blank", "1, 2,3", false, 0, false}),
                         [](const testing::TestParamInfo<FlipBitsCase>& info) { return std::string(info.param.name); });

TEST(FlipBitsOff, KeepsNothingAndTakesNoBit)
{
    const FlipBits off;
    EXPECT_FALSE(off.keeps());
    EXPECT_EQ(off.attr_mask(), 0u);
    EXPECT_FALSE(off.needs_16_bits());
    EXPECT_EQ(flip_bits_misused(""), "--flip-bits takes three different bits from 0 to 15, as H,V,D: not \"\"");
}
}  // namespace
