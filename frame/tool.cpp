// The order of a run, from a ToolDefinition, and view mode.
#include "frame/tool.h"

#include "frame/console.h"
#include "frame/input_file.h"
#include "frame/key_wait.h"

#include <algorithm>

namespace {
int run_scanned_tool(const ToolDefinition& tool, int argc, const char* const* argv)
{
    if (argc < 2) {
        print_banner(tool.banner, true);
        return kStatusAbort;
    }
    print_banner(tool.banner, false);

    ScanState state{tool.default_header, tool.default_input_name, tool.default_output_name};
    const ScanOutcome outcome = scan_options(argc, argv, tool.options, state);
    const bool waits = tool.key_wait == KeyWait::after_view_and_before_build;
    // Seen before anything that can block (a FIFO's open, a slow read) or
    // end the run by a signal; the build's own marks stay buffered.
    console_flush();
    if (outcome.view_requested)
        return view_header_file(outcome.view_name, state.header, tool.print_view_header, waits);

    tool.print_summary(state);
    if (waits)
        wait_for_key();
    console_flush();
    return tool.build(state.header, state.input_name, state.output_name);
}

}  // namespace

int run_tool(const ToolDefinition& tool, int argc, const char* const* argv)
{
    const int status = exit_status_byte(run_scanned_tool(tool, argc, argv));
    console_flush();
    return status;
}

int view_header_file(const std::optional<std::string>& name, HeaderBytes& header, HeaderPrinter print_header,
                     bool wait_after)
{
    InputFile file;
    if (!name || !file.open(*name)) {
        console_print("Error opening file.\n");
        return kStatusAbort;
    }
    // Only the bytes actually read replace the header's.
    HeaderBytes read{};
    const std::size_t count = file.read(read.data(), read.size());
    std::copy_n(read.begin(), count, header.begin());

    print_header(header);
    if (wait_after)
        wait_for_key();
    return kStatusViewed;
}
