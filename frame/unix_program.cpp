// The statuses' messages and the guard around a run.
#include "frame/unix_program.h"

#include <exception>
#include <new>

namespace {
// The program whose run is under way, for its messages.
const char* running_program = "tilewright";
}  // namespace

int unix_error(int status, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", running_program, what.c_str());
    return status;
}

void unix_warning(const std::string& what) { std::fprintf(stderr, "%s: warning: %s\n", running_program, what.c_str()); }

std::string with_reason(const std::string& what, const std::string& reason)
{
    return reason.empty() ? what : what + ": " + reason;
}

bool unix_usage_error(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", running_program, what.c_str(), running_program);
    return false;
}

int run_guarded(const char* program, const std::function<int()>& run)
{
    running_program = program;
    int status = kStatusFailed;
    try {
        status = run();
    } catch (const std::bad_alloc&) {
        return unix_error(kStatusFailed, "out of memory");
    } catch (const std::exception& error) {  // none is expected: told all the same
        return unix_error(kStatusFailed, error.what());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return unix_error(kStatusFailed, "cannot write standard output");
    return status;
}

bool answer_help_or_version(bool help, bool version, void (*print_help)(), const char* version_text)
{
    if (help)
        print_help();
    else if (version)
        std::printf("%s (Tilewright) %s\n", running_program, version_text);
    return help || version;
}
