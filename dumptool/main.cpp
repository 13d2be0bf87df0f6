#include "dumptool/dump_driver.h"
#include "frame/process.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {
// run_tiledump catches every exception, so the run ends here only when even
// the exception of a failed allocation could not be made: memory is gone.
// A terminate handler may not return; status 2 is tiledump's for a failure.
[[noreturn]] void report_exhausted_memory()
{
    std::fputs("tiledump: out of memory\n", stderr);
    std::_Exit(2);
}
}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
{
    std::set_terminate(report_exhausted_memory);
    return run_tool_process(run_tiledump, argc, argv);
}
#else
int main(int argc, char** argv)
{
    std::set_terminate(report_exhausted_memory);
    return run_tool_process(run_tiledump, argc, argv);
}
#endif
