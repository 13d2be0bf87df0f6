// What `main` does around a run: one implementation per platform,
// process_posix.cpp or process_windows.cpp, which hold the program's `main`
// (`wmain` on Windows, where the arguments come as UTF-16). They are built
// into their own library, linked by the programs alone: test programs have
// a main of their own.
#pragma once

using ToolRunner = int (*)(int argc, const char* const* argv);

// A program's own part of its main: the run, and the name it gives in its
// last word when memory is gone (null for the two tools, which have none).
struct ProgramEntry {
    ToolRunner run;
    const char* out_of_memory_name;
};

// Defined once, in each program's main.cpp. main readies the process (on
// POSIX: closed standard streams opened on the null device, so that console
// text cannot land in the first file opened; SIGPIPE and SIGXFSZ ignored, so
// that a write fails instead of killing the run), passes the arguments on as
// UTF-8 (WTF-8) text, runs the tool and returns its status.
extern const ProgramEntry kProgramEntry;
