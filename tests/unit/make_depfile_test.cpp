#include "frame/make_depfile.h"

#include <gtest/gtest.h>

namespace {
// A depfile as Make and Ninja read it: the target, then each input on a
// line of its own, a space, '#' or ':' escaped by a backslash (a space's
// backslashes doubled), '$' doubled, any other backslash as it is.
TEST(DepfileText, NamesEveryInputEscapedAsMakeReadsIt)
{
    EXPECT_EQ(make_depfile("out $1.bgd", {"m.tmx", "my tiles/t#1.tsx", "c:\\t.cel", "a\\ b"}),
              "out\\ $$1.bgd: \\\n m.tmx \\\n my\\ tiles/t\\#1.tsx \\\n c\\:\\t.cel \\\n a\\\\\\ b\n");
}
}  // namespace
