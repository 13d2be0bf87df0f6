// The usage error and the guard around a run.
#include "frame/unix_program.h"

#include <exception>
#include <new>

namespace {
constexpr int kStatusFailed = 2;
}  // namespace

bool unix_usage_error(const char* program, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program, what.c_str(), program);
    return false;
}

int run_guarded(const char* program, UnixRunner run, int argc, const char* const* argv)
{
    int status = kStatusFailed;
    try {
        status = run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
        return kStatusFailed;
    } catch (const std::exception& error) {  // none is expected: told all the same
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return kStatusFailed;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write standard output\n", program);
        return kStatusFailed;
    }
    return status;
}
