// What the tests of tilegen and mapgen read back from a run: the message
// after the settings summary, and the files a directory holds.
#pragma once

#include "support/run_program.h"
#include "support/scratch.h"

#include <filesystem>
#include <map>
#include <string>

inline const std::string kLine0 = "0=1,2,3,4,1,1,1,5,2,1,3,1";

// What the run printed after its settings summary (and the key prompt).
inline std::string message_after_summary(const std::string& out)
{
    const std::size_t outfile = out.rfind("\nOutfile:  ");
    if (outfile == std::string::npos)
        return "<no summary>\n" + out;
    std::size_t after = out.find('\n', outfile + 1) + 1;
    const std::string prompt = as_console_text("Press any key...\n");
    if (out.compare(after, prompt.size(), prompt) == 0)
        after += prompt.size();
    return out.substr(after);
}

inline std::map<std::string, std::string> regular_files(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && !it->is_symlink())
            files[std::filesystem::relative(it->path(), root).generic_u8string()] = read_whole_file(it->path());
    return files;
}
