// One run of a tool, in the order both tools share: defaults, banner, option
// scan, then view mode or summary and build.
#pragma once

#include "frame/banner.h"
#include "frame/scanner.h"
#include "frame/view_mode.h"

#include <cstdint>
#include <string>

using SummaryPrinter = void (*)(const ScanState& state);
using Builder = std::uint8_t (*)(const HeaderBytes& header, const std::string& input_name, const std::string& output_name);

struct ToolDefinition {
    BannerTexts banner;
    OptionTable options;
    HeaderBytes default_header;
    const char* default_input_name;
    const char* default_output_name;
    HeaderPrinter print_view_header;
    SummaryPrinter print_summary;
    bool waits_for_key;  // after the view and before the build
    Builder build;
};

// Runs the whole tool and returns the exit status as the system reports it
// (0 to 255), so tests and fuzzers can run it in-process.
int run_tool(const ToolDefinition& tool, int argc, const char* const* argv);

using ToolRunner = int (*)(int argc, const char* const* argv);

// What `main` does: readies the process (standard streams open, SIGPIPE and
// SIGXFSZ ignored, so that a write fails instead of killing the run), then
// runs the tool. On Windows the arguments come as UTF-16 and are passed on
// as UTF-8.
int run_tool_process(ToolRunner run, int argc, char** argv);
#if defined(_WIN32)
int run_tool_process(ToolRunner run, int argc, wchar_t** argv);
#endif
