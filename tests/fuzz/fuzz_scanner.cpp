// The option scanner of each tool on arbitrary argument lists: the first
// byte picks the tool, the rest is split into words at zero bytes (so empty
// words, long words and bytes above 127 all occur).
#include "celltool/cel_driver.h"
#include "frame/scanner.h"
#include "fuzz_support.h"
#include "maptool/bgd_driver.h"

#include <algorithm>
#include <vector>

namespace {
bool is_one_of(const std::string& text, const std::vector<std::string>& words)
{
    return std::find(words.begin(), words.end(), text) != words.end();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const ToolDefinition& tool = (data[0] & 1) ? mapgen_definition() : tilegen_definition();
    std::vector<std::string> words{"tool"};
    std::string word;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& each : words)
        argv.push_back(each.c_str());

    ScanState state{tool.default_header, tool.default_input_name, tool.default_output_name};
    const ScanOutcome outcome = scan_options(static_cast<int>(argv.size()), argv.data(), tool.options, state);

    // No option reaches ID, Version or flags bits 0-13.
    require(state.header[0] == tool.default_header[0] && state.header[1] == tool.default_header[1],
            "ID or Version changed");
    require(state.header[2] == 0 && (state.header[3] & 0x3F) == 0, "flags bits 0-13 changed");
    require(state.input_name == tool.default_input_name || is_one_of(state.input_name, words),
            "an input name that no word gave");
    require(state.output_name == tool.default_output_name || is_one_of(state.output_name, words),
            "an output name that no word gave");
    require(!outcome.view_name || (outcome.view_requested && is_one_of(*outcome.view_name, words)),
            "a view name that no word gave");

    // The same words scan to the same state: the scan keeps nothing between calls.
    ScanState again{tool.default_header, tool.default_input_name, tool.default_output_name};
    const ScanOutcome second = scan_options(static_cast<int>(argv.size()), argv.data(), tool.options, again);
    require(again.header == state.header && again.input_name == state.input_name &&
                again.output_name == state.output_name && second.view_name == outcome.view_name,
            "a second scan of the same words differs");
    return 0;
}
