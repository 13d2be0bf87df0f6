// A terminate handler may not return: it ends the process itself.
#include "frame/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {
const char* reporting_program = "program";

[[noreturn]] void report_exhausted_memory()
{
    std::fputs(reporting_program, stderr);
    std::fputs(": out of memory\n", stderr);
    std::_Exit(2);
}
}  // namespace

void report_memory_exhaustion_as(const char* program)
{
    reporting_program = program;
    std::set_terminate(report_exhausted_memory);
}
