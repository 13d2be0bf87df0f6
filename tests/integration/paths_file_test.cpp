// What names lead to on a real file system: one place under two names for a
// file not yet made, and how one file names another from their real names.
#include "frame/paths.h"

#include "support/scratch.h"
#include "support/scratch_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

class PathsOnDisk : public ScratchDirTest<> {
protected:
    std::string at(const std::string& name) const { return utf8_of(dir_ / path_from_utf8(name)); }
};

TEST_F(PathsOnDisk, ANewFileNamedTwoWaysIsOnePlace)
{
    fs::create_directories(dir_ / "a");
    EXPECT_TRUE(same_output_place(at("x.bgd"), at("./x.bgd")));
    EXPECT_TRUE(same_output_place(at("a/../x.bgd"), at("x.bgd")));
    EXPECT_FALSE(same_output_place(at("a/x.bgd"), at("x.bgd")));
}

TEST_F(PathsOnDisk, AReferenceIsRelativeToTheMapsDirectory)
{
    fs::create_directories(dir_ / "out");
    fs::create_directories(dir_ / "ts");
    std::ofstream(dir_ / "ts/t.tsx") << "t";
    EXPECT_EQ(reference_from(at("out/l.tmx"), at("ts/t.tsx")), "../ts/t.tsx");
    EXPECT_EQ(reference_from(at("l.tmx"), at("ts/t.tsx")), "ts/t.tsx");
    EXPECT_EQ(reference_from(at("ts/l.tmx"), at("ts/t.tsx")), "t.tsx");
}

// Names relative to the working directory that the system gives no real
// name for (a folder not made yet here; on Windows also a full name past
// 259 characters): the reference is still relative to the list's own
// directory, never to the working one.
TEST_F(PathsOnDisk, AReferenceFromAFolderWithoutARealNameIsRelativeToIt)
{
    const std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    std::ofstream(dir_ / "cells.tsx") << "t";
    const fs::path working = fs::current_path();
    fs::current_path(dir_);
    const std::string from_deep = reference_from(deep + "/list.json", "cells.tsx");
    const std::string into_deep = reference_from("list.json", deep + "/cells.tsx");
    const std::string across = reference_from(deep + "/list.json", deep + "/../../x/t.tsx");
    fs::current_path(working);
    EXPECT_EQ(from_deep, "../../../cells.tsx");
    EXPECT_EQ(into_deep, deep + "/cells.tsx");
    EXPECT_EQ(across, "../../x/t.tsx");
}
}  // namespace
