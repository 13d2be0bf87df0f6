// Each tool's manual names every option word of its option table.
#include "celltool/cel_driver.h"
#include "maptool/bgd_driver.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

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
}  // namespace
