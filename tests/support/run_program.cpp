/*
 * Holds the helpers for running tools that need no platform calls: a shorthand that turns a path
 * for standard input into RunOptions and passes it on, a reader for whole files, and a printable
 * form for bytes.
 */
#include "support/run_program.h"

#include "support/scratch.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& work_dir,
                       const fs::path& stdin_path)
{
    RunOptions options;
    if (!stdin_path.empty()) {
        options.input = StandardInput::file;
        options.input_file = stdin_path;
    }
    return run_program(program, args, work_dir, options);
}

std::string read_whole_file(const fs::path& path)
{
    // Binary mode keeps CR LF as stored. A file that cannot be opened reads as an empty string,
    // just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string escaped(const std::string& bytes)
{
    std::string shown;
    // Taken as unsigned, a byte such as 0xE9 compares as 233 and prints as \xE9, whatever the sign
    // of char.
    for (unsigned char c : bytes) {
        if (c == '\n') {
            shown += "\\n\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\\') {
            shown += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}
