#include "dumptool/dump_driver.h"
#include "frame/tool.h"

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) { return run_tool_process(run_tiledump, argc, argv); }
#else
int main(int argc, char** argv) { return run_tool_process(run_tiledump, argc, argv); }
#endif
