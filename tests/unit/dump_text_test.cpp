// tiledump's texts in memory: the words of a printed command quoted for
// each shell (both run here, whatever the platform), the commands
// themselves, JSON strings, and C names made or checked.
#include "dumptool/c_array_export.h"
#include "dumptool/json_printer.h"
#include "dumptool/rebuild_command.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct WordCase {
    const char* name;
    std::string word;
    std::string shell;  // as a POSIX shell gets it back
    std::string cmd;    // as cmd.exe passes it on
};

class CommandWord : public testing::TestWithParam<WordCase> {};

// Both quoting functions run on the same word, so a case shows where the shells differ: $HOME
// needs quotes for a POSIX shell alone, and a percent sign needs care for cmd.exe alone.
TEST_P(CommandWord, IsQuotedForEachShell)
{
    // Nothing can be escaped inside single quotes, so a quote in the word closes them, stands
    // behind a backslash and opens them again: it's becomes 'it'\''s'.
    EXPECT_EQ(shell_word(GetParam().word), GetParam().shell);
    // A caret works in cmd.exe outside double quotes, so the quoted part ends before a percent
    // sign: my %x%.raw becomes "my "^%x^%.raw.
    EXPECT_EQ(cmd_word(GetParam().word), GetParam().cmd);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandWord,
    testing::Values(WordCase{"plain", "sub/a-1.txt", "sub/a-1.txt", "sub/a-1.txt"},
                    WordCase{"blank", "a b.txt", "'a b.txt'", "\"a b.txt\""},
                    WordCase{"quote", "it's", "'it'\\''s'", "\"it's\""},
                    WordCase{"ampersand", "a&b", "'a&b'", "\"a&b\""}, WordCase{"empty", "", "''", "\"\""},
                    WordCase{"dollar", "$HOME", "'$HOME'", "$HOME"},
                    WordCase{"backslash", "sub\\src.txt", "'sub\\src.txt'", "sub\\src.txt"},
                    WordCase{"percent", "a%OS%b.raw", "a%OS%b.raw", "a^%OS^%b.raw"},
                    WordCase{"percent_and_blank", "my %x%.raw", "'my %x%.raw'", "\"my \"^%x^%.raw"},
                    WordCase{"percents_only", "%%", "%%", "^%^%"}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// Fills the header from its first byte on and takes the size from the number of bytes given, which
// must fit in header.bytes.
DumpHeader header_of(DumpFormat format, std::initializer_list<std::uint8_t> bytes)
{
    DumpHeader header;
    header.format = format;
    std::size_t at = 0;
    for (std::uint8_t byte : bytes)
        header.bytes[at++] = byte;
    header.size = at;
    return header;
}

TEST(RebuildCommand, NamesEverySettingAndReadsNoKeyInEitherShell)
{
    // Width and height differ so that exchanging them would show: the last byte, 4, comes out as
    // -cw. The 0x40 in the fourth byte gives -att on with -atl 8; the 0xC0 of the map below gives
    // -atl 16.
    const DumpHeader cel = header_of(DumpFormat::cel, {0x22, 3, 0, 0x40, 2, 0, 3, 4});
    EXPECT_EQ(rebuild_command(cel, "a b.txt", "o.cel", CommandShell::posix_shell),
              "tilegen -nc 2 -cw 4 -ch 3 -att on -atl 8 -cel 'a b.txt' -o o.cel </dev/null");
    // The same header for cmd.exe: double quotes round the blank, and NUL in place of /dev/null.
    // Either redirection gives the program an end of file at once where it would read a key.
    EXPECT_EQ(rebuild_command(cel, "a b.txt", "o.cel", CommandShell::windows_cmd),
              "tilegen -nc 2 -cw 4 -ch 3 -att on -atl 8 -cel \"a b.txt\" -o o.cel <NUL");
    // Here the sizes stand in the order width, height: 3, 2 for the map and 16, 8 for the cell.
    // This command has no redirected input.
    const DumpHeader bgd = header_of(DumpFormat::bgd, {0x23, 0, 0, 0xC0, 3, 2, 16, 8});
    EXPECT_EQ(rebuild_command(bgd, "m.raw", "m.bgd", CommandShell::posix_shell),
              "mapgen -mw 3 -mh 2 -cw 16 -ch 8 -att on -atl 16 -map m.raw -o m.bgd");
}

TEST(ImportCommand, PutsADoubleDashBeforeAMapNamedWithADash)
{
    EXPECT_EQ(import_command("l.tmx", "l.bgd", CommandShell::posix_shell), "mapimport -o l.bgd l.tmx");
    // Without the double dash a name that begins with a dash would be taken for an option. The
    // output option therefore has to come before it.
    EXPECT_EQ(import_command("-l.tmx", "a b.bgd", CommandShell::windows_cmd), "mapimport -o \"a b.bgd\" -- -l.tmx");
}

TEST(JsonString, EscapesQuotesControlBytesAndBytesThatAreNoUtf8)
{
    // Control bytes, the line feed and 0x7F among them, take the four-digit form in lower-case
    // hex; there is no short \n.
    EXPECT_EQ(json_string("a\"b\\c\n\x01\x7F"), "\"a\\\"b\\\\c\\u000a\\u0001\\u007f\"");
    EXPECT_EQ(json_string("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
    // 0xC3 starts a two-byte UTF-8 character, but no second byte follows. It is written as an
    // escape with its own value, so the JSON text stays valid UTF-8.
    EXPECT_EQ(json_string("\xC3"), "\"\\u00c3\"");
}

struct CNameCase {
    const char* name;
    std::string file;
    std::string made;
};

class CNameOf : public testing::TestWithParam<CNameCase> {};

TEST_P(CNameOf, IsAUsableNameMadeFromTheFileName)
{
    const std::string made = c_name_of(GetParam().file);
    EXPECT_EQ(made, GetParam().made);
    // Ties the two functions together: a name that c_name_of makes must also pass the check
    // applied to names.
    EXPECT_TRUE(is_usable_c_name(made)) << made;
}

// A run of unusable characters becomes one underscore, but is dropped at the start: a leading one
// before a capital would make a reserved name. A first digit gets an underscore in front, a
// keyword one behind, and a name with nothing left becomes "embedded".
INSTANTIATE_TEST_SUITE_P(
    , CNameOf,
    testing::Values(CNameCase{"stem", "dir/level1.bgd", "level1"}, CNameCase{"digit_first", "9 lives.bgd", "_9_lives"},
                    CNameCase{"keyword", "int.bgd", "int_"}, CNameCase{"cxx_keyword", "class.cel", "class_"},
                    CNameCase{"marks_between", "a--b.bgd", "a_b"},
                    CNameCase{"non_ascii", "\xC3\xA9t\xC3\xA9.bgd", "t_"},
                    CNameCase{"capital_after_a_mark", "\xC3\xA9Map.bgd", "Map"},
                    CNameCase{"marks_alone", "\xC3\xA9.bgd", "embedded"}, CNameCase{"no_stem", ".bgd", "embedded"},
                    CNameCase{"in_a_directory", "sub.d/m.cel", "m"}),
    [](const testing::TestParamInfo<CNameCase>& info) { return std::string(info.param.name); });

TEST(UsableCName, RefusesWhatIsNoIdentifierOfBothLanguages)
{
    for (const char* name : {"level", "_9", "a_b", "x1", "_a"})
        EXPECT_TRUE(is_usable_c_name(name)) << name;
    // Besides broken identifiers these are keywords of C or C++, such as _Bool and and, and
    // reserved names: C++ reserves two underscores in a row anywhere, and both languages reserve
    // an underscore before a capital.
    for (const char* name :
         {"", "a b", "*/", "1abc", "int", "class", "and", "_Bool", "__x", "a__b", "_X", "a\nb", "caf\xC3\xA9"})
        EXPECT_FALSE(is_usable_c_name(name)) << name;
}
}  // namespace
