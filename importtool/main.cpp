#include "frame/out_of_memory.h"
#include "frame/process.h"
#include "importtool/import_driver.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
{
    report_memory_exhaustion_as("mapimport");
    return run_tool_process(run_mapimport, argc, argv);
}
#else
int main(int argc, char** argv)
{
    report_memory_exhaustion_as("mapimport");
    return run_tool_process(run_mapimport, argc, argv);
}
#endif
