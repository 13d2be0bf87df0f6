// One run of a tool, in the order both tools share: defaults, banner, option
// scan, then view mode or summary and build; and its exit statuses.
#pragma once

#include "frame/console.h"
#include "frame/header.h"
#include "frame/scanner.h"

#include <cstdint>
#include <optional>
#include <string>

// The process reports 8 bits, so this is seen as 255.
constexpr int kStatusAbort = -1;
constexpr int kStatusViewed = 0;

// What the system reports for a routine's result: its low 8 bits, the same on
// every platform.
constexpr int exit_status_byte(int result) { return result & 0xFF; }

using HeaderPrinter = void (*)(const HeaderBytes& header);

// Reads up to 8 bytes of the named file over `header` (a shorter file leaves
// the rest as it was), prints it and, with wait_after, waits for a key.
// Returns the exit status: 0, or kStatusAbort when the file cannot be opened
// or no name was given.
int view_header_file(const std::optional<std::string>& name, HeaderBytes& header, HeaderPrinter print_header,
                     bool wait_after);

using SummaryPrinter = void (*)(const ScanState& state);
using Builder = std::uint8_t (*)(const HeaderBytes& header, const std::string& input_name,
                                 const std::string& output_name);

enum class KeyWait {
    never,
    after_view_and_before_build,
};

// Everything a tool gives the frame. Fill it with every field labelled.
struct ToolDefinition {
    BannerTexts banner;
    OptionTable options;
    HeaderBytes default_header;
    const char* default_input_name;
    const char* default_output_name;
    HeaderPrinter print_view_header;
    SummaryPrinter print_summary;
    KeyWait key_wait;
    Builder build;
};

// Runs the whole tool and returns the exit status as the system reports it
// (0 to 255), so tests and fuzzers can run it in-process.
int run_tool(const ToolDefinition& tool, int argc, const char* const* argv);
