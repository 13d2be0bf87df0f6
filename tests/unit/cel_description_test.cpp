#include "celltool/cel_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Tokens = std::vector<std::string>;

Tokens split(const std::string& line)
{
    Tokens tokens;
    for (std::string_view token : split_description_line(line))
        tokens.emplace_back(token);
    return tokens;
}

struct SplitCase {
    std::string line;
    Tokens expected;
};

class SplitDescriptionLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitDescriptionLine, FindsTheTokens) { EXPECT_EQ(split(GetParam().line), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, SplitDescriptionLine,
    testing::Values(SplitCase{"3=1,2\n", {"3", "1", "2\n"}},
                    SplitCase{"3,1=2", {"3", "1", "2"}},
                    SplitCase{"=,=1", {"1"}},
                    SplitCase{"0=1,,2", {"0", "1", "2"}},
                    SplitCase{" 1 2 = 3\t", {" 1 2 ", " 3\t"}},
                    SplitCase{"1,\n", {"1", "\n"}},
                    SplitCase{"\n", {"\n"}},
                    SplitCase{"=", {}},
                    SplitCase{"", {}},
                    SplitCase{std::string("1=2\0=3\n", 7), {"1", "2"}},
                    SplitCase{"0=1,2,3,4,5,6,7,8,9,10,11,12,13,14",
                              {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}}));
}  // namespace
