#include "celltool/cel_driver.h"
#include "frame/process.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) { return run_tool_process(run_tilegen, argc, argv); }
#else
int main(int argc, char** argv) { return run_tool_process(run_tilegen, argc, argv); }
#endif
