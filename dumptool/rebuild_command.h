// The one tilegen or mapgen command that rebuilds a file from its source,
// quoted for a command interpreter, so that it runs as printed.
#pragma once

#include "dumptool/dump_reader.h"
#include "frame/platform.h"

#include <string>

// tilegen's ends by reading its key from the null device, so that a pasted
// command does not stop at the key wait.
// `shell` is the one the command is pasted into (platform_command_shell()).
std::string rebuild_command(const DumpHeader& header, const std::string& source_name, const std::string& file_name,
                            CommandShell shell);

// The mapimport command that turns a map tiledump --tiled wrote back into
// the BGD file; with a cell list, one that numbers its tiles the same way.
std::string import_command(const std::string& map_name, const std::string& file_name, CommandShell shell,
                           const std::string& cell_list = "");

// A word as a POSIX shell takes it back unchanged.
std::string shell_word(const std::string& word);
// A word as cmd.exe passes it on unchanged: double quotes where it needs
// them, none for a plain name such as sub\src.txt.
std::string cmd_word(const std::string& word);
