/*
 * Parses one description text at a time and compares the numbers found with a table of expected
 * lists. The helper turns the parsed line's count and array into a vector, so a single comparison
 * checks both how many tokens there were and what each is worth. The table fixes the rules for
 * separators, blanks, bytes that end the text, values that wrap at 32 bits, and tokens past the
 * thirteenth.
 */
#include "celltool/cel_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Numbers = std::vector<std::int32_t>;

Numbers parse(const std::string& text)
{
    DescriptionLine line;
    // No length is passed: the zero byte that c_str() puts at the end stops the parser, and so
    // does one inside the text.
    parse_description_text(reinterpret_cast<const std::uint8_t*>(text.c_str()), line);
    return Numbers(line.numbers, line.numbers + line.token_count);
}

struct ParseCase {
    const char* name;
    // A std::string, not a char pointer, so that a case can carry a zero byte by giving its
    // length.
    std::string text;
    Numbers expected;
};

class ParseDescriptionText : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDescriptionText, FindsTheTokensAndTheirNumbers) { EXPECT_EQ(parse(GetParam().text), GetParam().expected); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(, ParseDescriptionText,
    testing::Values(ParseCase{"line_feed_in_last_token", "3=1,2\n", {3, 1, 2}},
                    ParseCase{"separators_interchangeable", "3,1=2", {3, 1, 2}},
                    ParseCase{"leading_separators_skipped", "=,=1", {1}},
                    ParseCase{"doubled_separator_makes_no_token", "0=1,,2", {0, 1, 2}},
                    ParseCase{"blanks_belong_to_tokens", " 1 2 = 3\t", {1, 3}},
                    ParseCase{"line_feed_after_separator_is_a_token", "1,\n", {1, 0}},
                    ParseCase{"line_feed_alone_is_a_token", "\n", {0}},
                    ParseCase{"separator_alone_has_no_token", "=", {}},
                    ParseCase{"empty_text", "", {}},
                    ParseCase{"zero_byte_ends_the_text", std::string("1=2\0=3\n", 7), {1, 2}},
                    ParseCase{"line_feed_ends_the_text", "1=2\n=3", {1, 2}},
                    ParseCase{"carriage_return_is_white_space", "\r7=\r8\r,\r\n", {7, 8, 0}},
                    ParseCase{"signs_and_trailing_text", "+7=-1,12abc,-,+,0x10", {7, -1, 12, 0, 0, 0}},
                    ParseCase{"numbers_wrap_at_32_bits", "4294967297=2147483648", {1, -2147483647 - 1}},
                    ParseCase{"tokens_after_the_thirteenth_ignored", "0=1,2,3,4,5,6,7,8,9,10,11,12,13,14",
                              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });
// clang-format on
}  // namespace
