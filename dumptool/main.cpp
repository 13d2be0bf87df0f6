#include "dumptool/dump_driver.h"
#include "frame/out_of_memory.h"
#include "frame/process.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
{
    report_memory_exhaustion_as("tiledump");
    return run_tool_process(run_tiledump, argc, argv);
}
#else
int main(int argc, char** argv)
{
    report_memory_exhaustion_as("tiledump");
    return run_tool_process(run_tiledump, argc, argv);
}
#endif
