// The statuses' messages and the guard around a run.
#include "frame/unix_program.h"

#include <exception>
#include <new>
#include <utility>

namespace {
// The program whose run is under way, for its messages.
const char* running_program = "tilewright";
// While this is empty, messages go to standard error alone; setting an empty function ends the
// watching.
UnixMessageWatch message_watch;

void watch(bool warning, const std::string& what)
{
    if (message_watch)
        message_watch(warning, what);
}
}  // namespace

void watch_unix_messages(UnixMessageWatch watch) { message_watch = std::move(watch); }

// Hands `status` back unchanged, so a caller can report and return in one statement.
int unix_error(int status, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", running_program, what.c_str());
    watch(false, what);
    return status;
}

void unix_warning(const std::string& what)
{
    std::fprintf(stderr, "%s: warning: %s\n", running_program, what.c_str());
    watch(true, what);
}

std::string with_reason(const std::string& what, const std::string& reason)
{
    return reason.empty() ? what : what + ": " + reason;
}

// The watch gets `what` without the --help hint. The result is always false, so a function
// returning bool can report and fail at once.
bool unix_usage_error(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", running_program, what.c_str(), running_program);
    watch(false, what);
    return false;
}

int run_guarded(const char* program, const std::function<int()>& run)
{
    // Only the pointer is kept, so the text must outlive every later message, those after the run
    // included.
    running_program = program;
    int status = kStatusFailed;
    try {
        status = run();
    } catch (const std::bad_alloc&) {
        return unix_error(kStatusFailed, "out of memory");
    } catch (const std::exception& error) {  // none is expected: told all the same
        return unix_error(kStatusFailed, error.what());
    }
    // Output is buffered, so a failed write may show only at this flush; ferror also catches an
    // earlier one. Either replaces the run's own status.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return unix_error(kStatusFailed, "cannot write standard output");
    return status;
}

bool answer_help_or_version(bool help, bool version, void (*print_help)(), const char* version_text)
{
    // With both set, only the help is printed.
    if (help)
        print_help();
    else if (version)
        std::printf("%s (Tilewright) %s\n", running_program, version_text);
    return help || version;
}
