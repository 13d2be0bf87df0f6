#include "frame/process.h"
#include "maptool/bgd_driver.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) { return run_tool_process(run_mapgen, argc, argv); }
#else
int main(int argc, char** argv) { return run_tool_process(run_mapgen, argc, argv); }
#endif
