// Depfiles held against their readers: GNU Make (including it) and Ninja
// (recording it with deps = gcc) read back every name a depfile holds, of
// Linux and of Windows, as the name it was; a name neither could is
// refused, with its reason.
#include "frame/make_depfile.h"
#include "support/run_program.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Writes a depfile for one name at a time, lets the real Make and Ninja parse it, and compares
// what each reports with the name that went in. The two helpers share the scratch folder and its
// `out.bgd`, so each rewrites its own build file and depfile before a run. The accepting test uses
// both; the refusing one compares messages and runs no reader; the last runs Make alone on names
// that are refused.
class DepfileReaders : public ScratchDirTest<> {
protected:
    // The name as Make's $^ gives it back.
    std::string read_by_make(const std::string& name)
    {
        std::ofstream(dir_ / "out.d", std::ios::binary) << make_depfile("out.bgd", {name});
        // `$(info ...)` prints the prerequisites while Make expands the recipe and leaves nothing
        // behind, so the command that remains is `@:`, which does nothing.
        std::ofstream(dir_ / "Makefile", std::ios::binary) << "include out.d\nout.bgd:\n\t$(info [$^])@:\n";
        const ProgramRun run = run_program(MAKE_PATH, {"-s", "-f", "Makefile", "out.bgd"}, dir_);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        // Make prints `[plain.tsx]` and a line feed: 12 characters for a name of 9, so dropping
        // the first and the last two gives the name. Output of 3 characters or fewer is returned
        // whole and shows up in the comparison.
        return run.out.size() > 3 ? run.out.substr(1, run.out.size() - 3) : run.out;
    }
    // The names Ninja records.
    std::vector<std::string> read_by_ninja(const std::string& name)
    {
        // `made.d` is no input of the build, so with the output and Ninja's records still there
        // the step would count as up to date and the previous name would be listed again.
        fs::remove(dir_ / "out.bgd");
        fs::remove(dir_ / ".ninja_deps");
        fs::remove(dir_ / ".ninja_log");
        std::ofstream(dir_ / "made.d", std::ios::binary) << make_depfile("out.bgd", {name});
        // With `deps = gcc` Ninja takes `out.d` into its own records after the command and deletes
        // it, so the command makes it from a copy.
        std::ofstream(dir_ / "build.ninja", std::ios::binary)
            << "rule step\n  command = cp made.d out.d && touch out.bgd\n  depfile = out.d\n  deps = gcc\n"
               "build out.bgd: step\n";
        EXPECT_EQ(run_program(NINJA_PATH, {"-C", dir_.string()}, dir_).status, 0) << name;
        const ProgramRun deps = run_program(NINJA_PATH, {"-C", dir_.string(), "-t", "deps", "out.bgd"}, dir_);
        std::vector<std::string> names;
        std::istringstream lines(deps.out);
        // The names stand indented by four spaces under a line for the target. All are kept, so a
        // name split at a space comes back as two entries and fails.
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 4, "    ") == 0)
                names.push_back(line.substr(4));
        return names;
    }
};

TEST_F(DepfileReaders, ReadEveryNameBackAsItWas)
{
    const char* const names[] = {"plain.tsx",           "my tiles/t#1.tsx",       "cost $5 $$.tsx",
                                 "Z:\\game\\tiles.tsx", "C:/Users/me/t.tsx",      "back\\slash.tsx",
                                 "a\\ b.tsx",           "a\\\\  b.tsx",           "50%.tsx",
                                 "lib(x).tsx",          "{braces}]and[!@~+,.tsx", "a~b/~c.tsx",
                                 "caf\xC3\xA9.tsx",     "-starts-with-dash.tsx",  "x:y:z.tsx"};
    for (const std::string name : names) {
        EXPECT_EQ(depfile_refusal("out.bgd", {name}), "") << name;
        // The file has to exist, since Make stops at a prerequisite it can neither find nor make;
        // names with a slash need their folder first.
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name) << "";
        EXPECT_EQ(read_by_make(name), name);
        EXPECT_EQ(read_by_ninja(name), std::vector<std::string>{name});
    }
}

TEST_F(DepfileReaders, RefuseANameNoneReadsBackAsItIs)
{
    const std::pair<std::string, std::string> refused[] = {
        {"line\nfeed.tsx", "line\nfeed.tsx holds a line feed, where Make or Ninja ends a name"},
        {"tab\t.tsx", "tab\t.tsx holds a tab, where Make or Ninja ends a name"},
        {"semi;colon.tsx", "semi;colon.tsx holds a ';', where Make or Ninja ends a name"},
        {"it's.tsx", "it's.tsx holds a ''', where Make or Ninja ends a name"},
        {"say \"x\".tsx", "say \"x\".tsx holds a '\"', where Make or Ninja ends a name"},
        {"star*.tsx", "star*.tsx holds a '*', where Make or Ninja ends a name"},
        {"a\\#b.tsx", "a\\#b.tsx holds a '\\' before a '#', which Make and Ninja read differently"},
        {"a\\:b.tsx", "a\\:b.tsx holds a '\\' before a ':', which Make and Ninja read differently"},
        {"a=b.tsx", "a=b.tsx holds a '=', which makes Make read a variable"},
        {"dir\\", "dir\\ ends in a '\\', which Make and Ninja read differently"},
        {"t[1].tsx", "t[1].tsx holds a '[' before a ']', which Make reads as a pattern of names"},
        {"~/t.tsx", "~/t.tsx begins with a '~', which Make reads as a home folder"},
    };
    // The refused name stands second, so a check of the first prerequisite alone would not pass.
    for (const auto& [name, why] : refused)
        EXPECT_EQ(depfile_refusal("out.bgd", {"fine.tsx", name}), why);
    // The target is held to the same rule as the prerequisites.
    EXPECT_EQ(depfile_refusal("out;1.bgd", {"fine.tsx"}), "out;1.bgd holds a ';', where Make or Ninja ends a name");
}

// Why a pattern and a leading '~' are refused: Make reads them as other
// files (and Ninja keeps the backslash that would stop Make).
TEST_F(DepfileReaders, MakeReadsAPatternOrALeadingTildeAsOtherFiles)
{
    std::ofstream(dir_ / "t1.tsx") << "";
    std::ofstream(dir_ / "t[1].tsx") << "";
    // As a pattern, `[1]` matches the single character 1, so `t[1].tsx` finds `t1.tsx` and not the
    // file of its own name.
    EXPECT_EQ(read_by_make("t[1].tsx"), "t1.tsx");
    // The file is there as named, and Make looks for it in the home folder.
    fs::create_directories(dir_ / "~");
    std::ofstream(dir_ / "~" / "t.tsx") << "";
    std::ofstream(dir_ / "out.d", std::ios::binary) << make_depfile("out.bgd", {"~/t.tsx"});
    std::ofstream(dir_ / "Makefile", std::ios::binary) << "include out.d\nout.bgd:\n\t@:\n";
    const ProgramRun run = run_program(MAKE_PATH, {"-s", "-f", "Makefile", "out.bgd"}, dir_);
    // Read literally, the name would be found and Make would succeed; the failure shows it looked
    // elsewhere, provided the home folder holds no `t.tsx`.
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err.find("'~/t.tsx'"), std::string::npos) << run.err;
}
}  // namespace
