// Each program's manual names every option word of its option table.
#include "cellimporttool/cell_import_driver.h"
#include "celltool/cel_driver.h"
#include "dumptool/dump_driver.h"
#include "importtool/import_driver.h"
#include "maptool/bgd_driver.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cctype>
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
}  // namespace
