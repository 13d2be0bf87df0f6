// What `main` does around a run: one implementation per platform,
// process_posix.cpp or process_windows.cpp.
#pragma once

using ToolRunner = int (*)(int argc, const char* const* argv);

// Readies the process (on POSIX: closed standard streams opened on the null
// device, so that console text cannot land in the first file opened; SIGPIPE
// and SIGXFSZ ignored, so that a write fails instead of killing the run),
// then runs the tool and returns its status. On Windows the arguments come as
// UTF-16 and are passed on as UTF-8 (WTF-8).
#if defined(_WIN32)
int run_tool_process(ToolRunner run, int argc, wchar_t** argv);
#else
int run_tool_process(ToolRunner run, int argc, char** argv);
#endif
