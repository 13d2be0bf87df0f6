#include "frame/make_depfile.h"

#include <gtest/gtest.h>

namespace {
// A depfile as Make and Ninja read it: the target, then each input on a
// line of its own, a space, '#' or '\\' escaped by a backslash, '$' doubled.
TEST(DepfileText, NamesEveryInputEscapedAsMakeReadsIt)
{
    EXPECT_EQ(make_depfile("out $1.bgd", {"m.tmx", "my tiles/t#1.tsx", "c:\\t.cel"}),
              "out\\ $$1.bgd: \\\n m.tmx \\\n my\\ tiles/t\\#1.tsx \\\n c:\\\\t.cel\n");
}
}  // namespace
