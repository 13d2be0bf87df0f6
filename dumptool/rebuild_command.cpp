// The rebuild command and the quoting of its names.
#include "dumptool/rebuild_command.h"

#include <algorithm>

namespace {
std::string command_word(const std::string& word, CommandShell shell)
{
    return shell == CommandShell::windows_cmd ? cmd_word(word) : shell_word(word);
}

// Where tilegen reads its key from, so that a pasted command never waits.
const char* no_key_input(CommandShell shell) { return shell == CommandShell::windows_cmd ? " <NUL" : " </dev/null"; }

std::string attr_options(unsigned flags)
{
    return std::string(" -att ") + ((flags & TW_FLAG_ATT) ? "on" : "off") + " -atl " +
           ((flags & TW_FLAG_ATL) ? "16" : "8");
}
}  // namespace

std::string rebuild_command(const DumpHeader& header, const std::string& source_name, const std::string& file_name,
                            CommandShell shell)
{
    const std::uint8_t* bytes = header.bytes;
    const std::string names = " " + command_word(source_name, shell) + " -o " + command_word(file_name, shell);
    if (header.format == DumpFormat::cel)
        return formatted("tilegen -nc %u -cw %u -ch %u", tw_cel_count(bytes), tw_cel_cell_width(bytes),
                         tw_cel_cell_height(bytes)) +
               attr_options(tw_flags(bytes)) + " -cel" + names + no_key_input(shell);
    return formatted("mapgen -mw %u -mh %u -cw %u -ch %u", tw_bgd_width(bytes), tw_bgd_height(bytes),
                     tw_bgd_cell_width(bytes), tw_bgd_cell_height(bytes)) +
           attr_options(tw_flags(bytes)) + " -map" + names;
}

std::string import_command(const std::string& map_name, const std::string& file_name, CommandShell shell,
                           const std::string& cell_list)
{
    // A map whose name starts with - would be read as an option.
    const char* operands = !map_name.empty() && map_name[0] == '-' ? " -- " : " ";
    const std::string listed = cell_list.empty() ? "" : " --cell-list " + command_word(cell_list, shell);
    return "mapimport -o " + command_word(file_name, shell) + listed + operands + command_word(map_name, shell);
}

std::string shell_word(const std::string& word)
{
    const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+,=:@%";
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string cmd_word(const std::string& word)
{
    // No Windows name holds a double quote, so wrapping is all it takes, but
    // for '%': cmd.exe expands %NAME% at its prompt even between quotes. A
    // '%' stands outside them as ^%, which makes the name between two of
    // them one with a caret, which no variable has, and which the prompt
    // therefore leaves as it is before it takes the caret away.
    const std::string special = " \t&()[]{}^=;!'+,`~<>|";
    if (word.empty())
        return "\"\"";
    std::string quoted;
    std::size_t start = 0;
    while (start <= word.size()) {
        const std::size_t percent = std::min(word.find('%', start), word.size());
        const std::string piece = word.substr(start, percent - start);
        if (!piece.empty())
            quoted += piece.find_first_of(special) == std::string::npos ? piece : "\"" + piece + "\"";
        if (percent < word.size())
            quoted += "^%";
        start = percent + 1;
    }
    return quoted;
}
