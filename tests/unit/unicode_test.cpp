/*
 * Checks the conversion between UTF-16 names and WTF-8 text in both directions. Each round-trip
 * case is turned into bytes, compared, and turned back, so a surrogate without its partner must
 * survive as three bytes of its own. A second test feeds malformed bytes to the way back, which
 * must report failure.
 */
#include "frame/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct RoundTripCase {
    const char* name;
    std::u16string wide;
    std::string text;
};

class WideNames : public testing::TestWithParam<RoundTripCase> {};

TEST_P(WideNames, ConvertBothWaysWithoutLoss)
{
    EXPECT_EQ(wtf8_from_utf16(GetParam().wide), GetParam().text);
    std::u16string back;
    ASSERT_TRUE(utf16_from_wtf8(GetParam().text, back));
    EXPECT_EQ(back, GetParam().wide);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, WideNames,
    testing::Values(RoundTripCase{"ascii", u"CEL.TXT", "CEL.TXT"},
                    RoundTripCase{"two_bytes", u"l\u00e9vel", "l\xC3\xA9vel"},
                    RoundTripCase{"dotless_i_is_not_i", u"-v\u0131ew", "-v\xC4\xB1" "ew"},
                    RoundTripCase{"three_bytes", u"\u30de\u30c3\u30d7", "\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x97"},
                    RoundTripCase{"surrogate_pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                    RoundTripCase{"lone_high_surrogate", std::u16string(1, char16_t(0xD800)), "\xED\xA0\x80"},
                    RoundTripCase{"lone_low_surrogate_then_text", std::u16string{char16_t(0xDC00), u'a'},
                                  "\xED\xB0\x80" "a"},
                    RoundTripCase{"empty", u"", ""}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(WideNamesRefused, BytesThatAreNoName)
{
    // In order: a byte that starts nothing, a cut sequence, two overlong forms, a code point past
    // U+10FFFF, a stray continuation byte, and a surrogate pair spelled as two halves, which must
    // be one four-byte sequence.
    std::u16string wide;
    for (const std::string bad :
         {"\xFF", "\xC3", "\xC0\x80", "\xE0\x80\x80", "\xF4\x90\x80\x80", "a\x80", "\xED\xA0\x80\xED\xB0\x80"})
        EXPECT_FALSE(utf16_from_wtf8(bad, wide)) << bad.size() << " bytes";
}
}  // namespace
