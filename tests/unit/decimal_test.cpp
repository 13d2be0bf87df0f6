/*
 * Compares parse_decimal with a table of texts and the signed 32-bit numbers they must give.
 * Leading white space is skipped, one sign is taken, and digits are read up to the first character
 * that is none; without a digit there the result is 0, not an error. Numbers too large for 32 bits
 * wrap instead of stopping at a limit.
 */
#include "frame/scanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {
struct DecimalCase {
    std::string text;
    // The value modulo 2 to the 32nd, read as signed: 99999999999 less 23 times 4294967296 is
    // 1215752191, and 4294967295 becomes -1.
    std::int32_t expected;
};

class ParseDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimal, ReadsLikeTheTools)
{
    // The quotes in the message make blanks at either end of the text visible.
    EXPECT_EQ(parse_decimal(GetParam().text), GetParam().expected) << "text: \"" << GetParam().text << "\"";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, ParseDecimal,
                         testing::Values(DecimalCase{"12", 12}, DecimalCase{"  12  ", 12},
                                         DecimalCase{"\t\n\v\f\r 7", 7}, DecimalCase{"+7", 7},
                                         DecimalCase{"-7", -7}, DecimalCase{"016", 16},
                                         DecimalCase{"12abc", 12}, DecimalCase{"1 2", 1},
                                         DecimalCase{"abc", 0}, DecimalCase{"", 0}, DecimalCase{"-", 0},
                                         DecimalCase{"+", 0}, DecimalCase{"--1", 0}, DecimalCase{"+-1", 0},
                                         DecimalCase{"0x10", 0}, DecimalCase{"- 5", 0},
                                         DecimalCase{"2147483647", 2147483647},
                                         DecimalCase{"2147483648", -2147483647 - 1},
                                         DecimalCase{"-2147483648", -2147483647 - 1},
                                         DecimalCase{"4294967295", -1}, DecimalCase{"4294967296", 0},
                                         DecimalCase{"4294967297", 1}, DecimalCase{"4294967312", 16},
                                         DecimalCase{"-4294967297", -1},
                                         DecimalCase{"99999999999", 1215752191}),
                         [](const testing::TestParamInfo<DecimalCase>& info) {
                             // The text spelled out: "+7" is 3_plus7, "" is 9_empty.
                             std::string name = std::to_string(info.index) + "_";
                             // Test names may hold just letters, digits and underscores, so other
                             // characters are spelled out, a tab as x9. The index in front keeps
                             // names apart even if two texts were spelled alike. The character is
                             // unsigned because isalnum is undefined for negative values other
                             // than EOF.
                             for (unsigned char c : info.param.text) {
                                 if (std::isalnum(c))
                                     name += static_cast<char>(c);
                                 else
                                     name += c == '+'   ? "plus"
                                             : c == '-' ? "minus"
                                             : c == ' ' ? "_"
                                                        : "x" + std::to_string(c);
                             }
                             return info.param.text.empty() ? name + "empty" : name;
                         });
// clang-format on
}  // namespace
