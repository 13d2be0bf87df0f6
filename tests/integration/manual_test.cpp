// Each program's manual names every option word of its option table, and
// quotes its messages so that mdoc renders every word of them.
#include "cellimporttool/cell_import_driver.h"
#include "celltool/cel_driver.h"
#include "dumptool/dump_driver.h"
#include "importtool/finding.h"
#include "importtool/import_driver.h"
#include "maptool/bgd_driver.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
void expect_every_option_in(const ToolDefinition& tool, const std::string& page)
{
    const std::string manual = read_whole_file(std::string(MAN_DIR) + "/" + page);
    ASSERT_FALSE(manual.empty()) << page;
    for (std::size_t i = 0; i < tool.options.count; ++i) {
        std::string word = tool.options.entries[i].word + 1;  // after the "-"
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(manual.find(".It Fl " + word), std::string::npos) << page << " does not describe -" << word;
    }
}

TEST(Manual, NamesEveryOptionOfTilegen) { expect_every_option_in(tilegen_definition(), "tilegen.1"); }

TEST(Manual, NamesEveryOptionOfMapgen) { expect_every_option_in(mapgen_definition(), "mapgen.1"); }

// An option of the Unix-style programs stands in an item as mdoc writes it:
// ".It Fl o" or ".It ... Fl \-output".
void expect_every_unix_option_in(const std::vector<std::string>& words, const std::string& page)
{
    const std::string manual = read_whole_file(std::string(MAN_DIR) + "/" + page);
    ASSERT_FALSE(manual.empty()) << page;
    for (const std::string& word : words) {
        const bool long_word = word.compare(0, 2, "--") == 0;
        const std::string written = long_word ? "Fl \\-" + word.substr(2) : "Fl " + word.substr(1);
        bool found = false;
        for (std::size_t at = manual.find(".It "); at != std::string::npos && !found;
             at = manual.find(".It ", at + 1)) {
            const std::string item = manual.substr(at, manual.find('\n', at) - at);
            const std::size_t place = item.find(written);
            found = place != std::string::npos &&
                    (place + written.size() == item.size() || item[place + written.size()] == ' ');
        }
        EXPECT_TRUE(found) << page << " does not describe " << word;
    }
}

TEST(Manual, NamesEveryOptionOfTiledump) { expect_every_unix_option_in(tiledump_option_words(), "tiledump.1"); }

TEST(Manual, NamesEveryOptionOfMapimport) { expect_every_unix_option_in(mapimport_option_words(), "mapimport.1"); }

TEST(Manual, NamesEveryOptionOfCellimport) { expect_every_unix_option_in(cellimport_option_words(), "cellimport.1"); }

// The report's kinds are its readers' words: each is told in the manual.
TEST(Manual, NamesEveryKindOfMapimportsReport)
{
    const std::string manual = read_whole_file(std::string(MAN_DIR) + "/mapimport.1");
    for (const char* kind : kFindingKindWords)
        EXPECT_NE(manual.find(std::string(".It Cm ") + kind + "\n"), std::string::npos)
            << "mapimport.1 does not describe the kind " << kind;
}
}  // namespace

namespace {
// A quoted message (.Dq, .Sq, .Ql) is the system's own text: a word in it
// that mdoc would take for a macro ("No such file or directory") must be
// escaped with \&, or the rendered page drops it.
TEST(Manual, QuotedMessagesHoldNoWordThatMdocTakesForAMacro)
{
    const char* const pages[] = {"tilegen.1",    "mapgen.1", "tiledump.1", "mapimport.1",
                                 "cellimport.1", "cel.5",    "bgd.5",      "objects.5"};
    const std::set<std::string> callable_words = {"No", "At", "Bx", "Ox", "Nx", "Fx", "Dx", "Ux", "Ms", "Tn", "Ta"};
    for (const char* page : pages) {
        std::istringstream lines(read_whole_file(std::string(MAN_DIR) + "/" + page));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.rfind(".Dq ", 0) != 0 && line.rfind(".Sq ", 0) != 0 && line.rfind(".Ql ", 0) != 0)
                continue;
            std::istringstream words(line.substr(4));
            for (std::string word; words >> word;)
                EXPECT_EQ(callable_words.count(word), 0u) << page << ":" << number << ": " << line;
        }
    }
}
}  // namespace

namespace {
// The bytes of a hex dump in the page ("00000010: 0000 2b00 ...  text"),
// after the line that starts with `after`.
std::string dumped_bytes(const std::string& manual, const std::string& after)
{
    std::istringstream lines(manual.substr(manual.find(after)));
    std::string bytes;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line != ".Bd -literal -offset indent") {
    }
    while (std::getline(lines, line) && line != ".Ed") {
        const std::string hex = line.substr(10, 40);
        for (std::size_t at = 0; at + 1 < hex.size(); ++at) {
            if (hex[at] == ' ')
                continue;
            bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
            ++at;
        }
    }
    return bytes;
}

// The worked example is what mapimport writes: its golden case's output.
TEST(Manual, TheObjectsFilesWorkedExampleIsWhatMapimportWrites)
{
    const std::string manual = read_whole_file(std::string(MAN_DIR) + "/objects.5");
    const std::string written =
        read_whole_file(std::string(GOLDEN_DIR) + "/mapimport/formats_objects_worked_example/out/level.objects");
    ASSERT_EQ(written.size(), 179u);
    EXPECT_EQ(dumped_bytes(manual, "writes these 179 bytes:"), written);
}
}  // namespace
