// Names taken apart and joined by the platform's rules: what holds on
// every platform (a forward slash is a separator everywhere).
#include "frame/paths.h"

#include <gtest/gtest.h>

namespace {
struct PartsCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    std::string path;
    std::string directory;
    std::string base;
    std::string stem;  // without_extension
};

class NameParts : public testing::TestWithParam<PartsCase> {};

TEST_P(NameParts, AreTakenApartAtTheLastSeparatorAndDot)
{
    // The directory keeps its closing separator, so in these cases directory plus base gives the
    // path back: "a/b/" and "m.tmx" make "a/b/m.tmx".
    EXPECT_EQ(directory_part(GetParam().path), GetParam().directory);
    EXPECT_EQ(base_name(GetParam().path), GetParam().base);
    // Only the last extension goes, so "m.tmx.gz" becomes "m.tmx", and the directory stays in
    // front. A dot before the last separator ("a.d/m") or at the start of the base ("a/.hidden")
    // begins no extension.
    EXPECT_EQ(without_extension(GetParam().path), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(, NameParts,
                         testing::Values(PartsCase{"plain", "m.tmx", "", "m.tmx", "m"},
                                         PartsCase{"in_directories", "a/b/m.tmx", "a/b/", "m.tmx", "a/b/m"},
                                         PartsCase{"two_extensions", "m.tmx.gz", "", "m.tmx.gz", "m.tmx"},
                                         PartsCase{"dot_in_a_directory", "a.d/m", "a.d/", "m", "a.d/m"},
                                         PartsCase{"leading_dot", "a/.hidden", "a/", ".hidden", "a/.hidden"},
                                         PartsCase{"absolute", "/tmp/x.bgd", "/tmp/", "x.bgd", "/tmp/x"},
                                         PartsCase{"directory_alone", "a/", "a/", "", "a/"}),
                         [](const testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

TEST(NameBeside, JoinsARelativeReferenceToTheFilesDirectoryAndKeepsAnAbsoluteOne)
{
    // The reference is appended to the directory part as it stands; ".." is not resolved.
    EXPECT_EQ(name_beside("maps/m.tmx", "../ts/t.tsx"), "maps/../ts/t.tsx");
    EXPECT_EQ(name_beside("m.tmx", "t.tsx"), "t.tsx");
    EXPECT_EQ(name_beside("maps/m.tmx", "/ts/t.tsx"), "/ts/t.tsx");
    EXPECT_EQ(name_beside("", "t.tsx"), "t.tsx");
}
}  // namespace
