// Runs a built tool as its users meet it: in a working directory, with a
// given standard input, capturing standard output and standard error apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or 128 + the signal that ended it
    bool timed_out = false;
};

// An empty stdin_path gives empty standard input. When the environment sets
// TOOL_WRAPPER (say "valgrind -q --error-exitcode=99"), the tool runs under
// it; its reports reach standard error, where every test expects nothing.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& work_dir, const std::filesystem::path& stdin_path = {});

std::string read_whole_file(const std::filesystem::path& path);

// Bytes shown with C escapes, line feeds kept as line breaks.
std::string escaped(const std::string& bytes);
