#include "frame/tool.h"

#include "frame/exit_status.h"
#include "frame/key_wait.h"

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
    if (outcome.view_requested)
        return view_header_file(outcome.view_name, state.header, tool.print_view_header, tool.waits_for_key);

    tool.print_summary(state);
    if (tool.waits_for_key)
        wait_for_key();
    return tool.build(state.header, state.input_name, state.output_name);
}
}  // namespace

int run_tool(const ToolDefinition& tool, int argc, const char* const* argv)
{
    return exit_status_byte(run_scanned_tool(tool, argc, argv));
}
