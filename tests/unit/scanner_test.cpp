/*
 * Runs the option scanner on short command lines and compares the header bytes, file names and
 * view request that come out. Each scan starts from the same default state, and scan_options
 * changes that state in place while returning what it found about viewing. The cases fix how words
 * pair up: an option takes the next word as its value whatever that word is, and a word that
 * matches no option is skipped alone. Later options overwrite earlier ones, and a view request
 * ends the scan.
 */
#include "frame/scanner.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {
// A tool of its own, so the rules are shown apart from either real table:
// a 16-bit field at 4 and one-byte fields at 6 and 7.
constexpr OptionEntry kOptions[] = {
    {"-VIEW", OptionKind::view, {}},
    {"-ATT", OptionKind::on_off, {2, 2, 0x4000}},
    {"-ATL", OptionKind::entry_width, {2, 2, 0x8000}},
    {"-WIDE", OptionKind::number, {4, 2, 0xFFFF}},
    {"-LO", OptionKind::number, {6, 1, 0xFF}},
    {"-HI", OptionKind::number, {7, 1, 0xFF}},
    {"-IN", OptionKind::input_name, {}},
    {"-O", OptionKind::output_name, {}},
};
constexpr OptionTable kTable = {kOptions, std::size(kOptions)};
// The flags in bytes 2 and 3 start at 0, so an on_off or entry_width case shows as a single bit in
// byte 3. The fields from byte 4 on are not all 0, so storing a 0 in bytes 6 or 7 is visible too.
constexpr HeaderBytes kDefaults = {0x11, 0x22, 0x00, 0x00, 12, 0, 3, 4};

struct Scanned {
    ScanState state;
    ScanOutcome outcome;
};

Scanned scan(std::vector<std::string> words)
{
    // Stands in the place of argv[0], the program's name, ahead of the words under test.
    words.insert(words.begin(), "tool");
    std::vector<const char*> argv;
    // These pointers lead into the strings of words, so words must not change between here and the
    // end of the scan.
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    // Holds names from the start, as a caller with default file names would.
    Scanned scanned{{kDefaults, "IN.TXT", "OUT.BIN"}, {}};
    scanned.outcome = scan_options(static_cast<int>(argv.size()), argv.data(), kTable, scanned.state);
    return scanned;
}

// Calls can be nested for a two-byte field: with(4, 2, with(5, 1)) is the defaults with 258 at
// offset 4, low byte first.
HeaderBytes with(std::size_t offset, std::uint8_t value, HeaderBytes header = kDefaults)
{
    header[offset] = value;
    return header;
}

struct HeaderCase {
    const char* name;
    std::vector<std::string> words;
    // The whole header, so that a write to a wrong byte fails the case as well. A rejected value
    // expects what was there before: "oFF" after "on" leaves 0x40 set.
    HeaderBytes expected;
};

class ScanHeader : public testing::TestWithParam<HeaderCase> {};

// Numbers keep the low bits that fit the field: 300 is stored as 300 - 256 = 44 in one byte, 65541
// as 5 in two, and -1 fills the field with ones. 4294967312 is 2^32 + 16 and so counts as 16.
// Digits are read up to the first other character, and a word without any gives 0, as when "-hi"
// is taken as the value of "-lo".
TEST_P(ScanHeader, SetsTheHeaderBytes)
{
    const Scanned scanned = scan(GetParam().words);
    EXPECT_EQ(scanned.state.header, GetParam().expected);
    EXPECT_FALSE(scanned.outcome.view_requested);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, ScanHeader,
    testing::Values(
        HeaderCase{"att_on", {"-att", "on"}, with(3, 0x40)},
        HeaderCase{"att_ON_any_word_case", {"-aTt", "ON"}, with(3, 0x40)},
        HeaderCase{"att_On_rejected", {"-att", "On"}, kDefaults},
        HeaderCase{"att_off_clears", {"-att", "on", "-att", "off"}, kDefaults},
        HeaderCase{"att_OFF_clears", {"-att", "ON", "-ATT", "OFF"}, kDefaults},
        HeaderCase{"att_oFF_rejected", {"-att", "on", "-att", "oFF"}, with(3, 0x40)},
        HeaderCase{"atl_16", {"-atl", "16"}, with(3, 0x80)},
        HeaderCase{"atl_016", {"-atl", "016"}, with(3, 0x80)},
        HeaderCase{"atl_plus_16", {"-atl", "+16"}, with(3, 0x80)},
        HeaderCase{"atl_16bits", {"-atl", "16bits"}, with(3, 0x80)},
        HeaderCase{"atl_wraps_to_16", {"-atl", "4294967312"}, with(3, 0x80)},
        HeaderCase{"atl_32_rejected", {"-atl", "32"}, kDefaults},
        HeaderCase{"atl_8_clears", {"-atl", "16", "-atl", "8"}, kDefaults},
        HeaderCase{"att_and_atl", {"-att", "on", "-atl", "16"}, with(3, 0xC0)},
        HeaderCase{"wide_keeps_16_bits", {"-wide", "65541"}, with(4, 5, with(5, 0))},
        HeaderCase{"wide_minus_1", {"-wide", "-1"}, with(4, 0xFF, with(5, 0xFF))},
        HeaderCase{"wide_258", {"-wide", "258"}, with(4, 2, with(5, 1))},
        HeaderCase{"byte_300_keeps_44", {"-lo", "300"}, with(6, 44)},
        HeaderCase{"byte_minus_1", {"-hi", "-1"}, with(7, 255)},
        HeaderCase{"byte_256_keeps_0", {"-hi", "256"}, with(7, 0)},
        HeaderCase{"no_digits_store_0", {"-lo", "abc"}, with(6, 0)},
        HeaderCase{"leading_blank_in_value", {"-lo", " 12"}, with(6, 12)},
        HeaderCase{"later_value_wins", {"-lo", "5", "-lo", "7"}, with(6, 7)},
        HeaderCase{"unknown_word_consumes_itself", {"-x", "-lo", "5"}, with(6, 5)},
        HeaderCase{"value_is_taken_by_position", {"-lo", "-hi", "9"}, with(6, 0)},
        HeaderCase{"whole_word_compared", {"-attr", "on", "-LO2", "9"}, kDefaults},
        HeaderCase{"empty_word_skipped", {"", "-lo", "1"}, with(6, 1)},
        HeaderCase{"high_bytes_not_upper_cased", {"-l\xC3\xB3", "1"}, kDefaults},
        HeaderCase{"option_as_last_word", {"-lo", "9", "-hi"}, with(6, 9)},
        HeaderCase{"help_words_match_nothing", {"-h", "-?", "/?"}, kDefaults}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(ScanNames, KeepTheirCaseAndLength)
{
    // Far longer than any usual 8.3 name, to show that the name is not cut.
    const std::string long_name(300, 'n');
    const Scanned scanned = scan({"-in", "Level1.RAW", "-O", long_name});
    EXPECT_EQ(scanned.state.input_name, "Level1.RAW");
    EXPECT_EQ(scanned.state.output_name, long_name);
}

TEST(ScanNames, AnOptionWordCanBeAName)
{
    // "-lo" is used up as the output name, so the "5" after it matches no option and the header
    // stays as it was.
    const Scanned scanned = scan({"-o", "-lo", "5"});
    EXPECT_EQ(scanned.state.output_name, "-lo");
    EXPECT_EQ(scanned.state.header, kDefaults);
}

TEST(ScanView, StopsTheScanAtItsFileName)
{
    // The 5 stored before the view option is kept; neither the 9 nor the second view name is
    // reached.
    const Scanned scanned = scan({"-lo", "5", "-View", "a.bin", "-hi", "9", "-view", "b.bin"});
    EXPECT_TRUE(scanned.outcome.view_requested);
    EXPECT_EQ(scanned.outcome.view_name, std::optional<std::string>("a.bin"));
    EXPECT_EQ(scanned.state.header, with(6, 5));
}

TEST(ScanView, AsLastWordHasNoFileName)
{
    // The request counts even without a file name, so a caller has to test view_name before using
    // it.
    const Scanned scanned = scan({"-lo", "5", "-VIEW"});
    EXPECT_TRUE(scanned.outcome.view_requested);
    EXPECT_FALSE(scanned.outcome.view_name.has_value());
}

TEST(UpperCaseWord, ChangesOnlyAsciiLetters)
{
    EXPECT_EQ(upper_case_word("-view"), "-VIEW");
    // The byte 0xE9 lies outside ASCII and stays, as do the digit and the underscore; only the z
    // changes.
    EXPECT_EQ(upper_case_word("-\xE9z1_"), "-\xE9Z1_");
}
}  // namespace
