// Runs a built tool as its users meet it: in a working directory, with a
// given standard input, capturing standard output and standard error apart.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status; on POSIX 128 + the signal that ended it
    bool timed_out = false;
};

enum class StandardInput {
    null_device,  // /dev/null or NUL
    file,         // RunOptions::input_file
    open_pipe,    // a pipe holding RunOptions::piped_bytes, never closed while the program runs
    closed,       // no standard input at all
};

struct RunOptions {
    StandardInput input = StandardInput::null_device;
    std::filesystem::path input_file;
    std::string piped_bytes;
    bool close_standard_output = false;  // fd 1 closed: nothing is captured
    bool output_reader_gone = false;     // standard output a pipe nobody reads
    long file_size_limit = -1;           // RLIMIT_FSIZE in bytes (POSIX), -1 for none
    long address_space_limit = -1;       // RLIMIT_AS in bytes (POSIX), -1 for none
    std::chrono::seconds limit{120};
    bool unwrapped = false;  // never under TOOL_WRAPPER: a reference program, not one of the tools
};

// When the environment sets TOOL_WRAPPER (say "valgrind -q
// --error-exitcode=99"), the tool runs under it (POSIX); its reports reach
// standard error, where every test expects nothing.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& work_dir, const RunOptions& options);

// An empty stdin_path gives the null device as standard input.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& work_dir, const std::filesystem::path& stdin_path = {});

// Why a run cannot be made on this platform, or null: with these options,
// these arguments, and symbolic links made before it.
const char* reason_run_cannot_be_made(const RunOptions& options, const std::vector<std::string>& args,
                                      bool makes_symbolic_links);

std::string read_whole_file(const std::filesystem::path& path);

// Bytes shown with C escapes, line feeds kept as line breaks.
std::string escaped(const std::string& bytes);
