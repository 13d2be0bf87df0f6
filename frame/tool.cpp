#include "frame/tool.h"

#include "frame/console.h"
#include "frame/input_file.h"
#include "frame/key_wait.h"

#include <algorithm>
#include <vector>

#if defined(_WIN32)
#include "frame/unicode.h"

#include <cwchar>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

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

#if !defined(_WIN32)
// A closed standard stream would be the next file opened, and the console
// text would land in the output: each gets the null device instead.
void open_closed_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            (void)close(opened);  // fds below were closed too and are taken
    }
}

void ready_process()
{
    open_closed_standard_streams();
    (void)signal(SIGPIPE, SIG_IGN);
    (void)signal(SIGXFSZ, SIG_IGN);
}
#endif
}  // namespace

int run_tool(const ToolDefinition& tool, int argc, const char* const* argv)
{
    const int status = exit_status_byte(run_scanned_tool(tool, argc, argv));
    console_flush();
    return status;
}

#if defined(_WIN32)
int run_tool_process(ToolRunner run, int argc, wchar_t** argv)
{
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i)
        words.push_back(wtf8_from_utf16(std::u16string(argv[i], argv[i] + std::wcslen(argv[i]))));
    std::vector<const char*> pointers;
    for (const std::string& word : words)
        pointers.push_back(word.c_str());
    return run(argc, pointers.data());
}
#else
int run_tool_process(ToolRunner run, int argc, char** argv)
{
    ready_process();
    return run(argc, argv);
}
#endif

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
