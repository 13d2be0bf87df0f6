#include "celltool/cel_description.h"

namespace {
bool is_separator(char c) { return c == '=' || c == ','; }
}  // namespace

std::vector<std::string_view> split_description_line(const std::string& line)
{
    std::string_view text(line.c_str());  // up to the first zero byte
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (tokens.size() < kDescriptionTokenCount) {
        while (at < text.size() && is_separator(text[at]))
            ++at;
        if (at == text.size())
            break;
        const std::size_t start = at;
        while (at < text.size() && !is_separator(text[at]))
            ++at;
        tokens.push_back(text.substr(start, at - start));
    }
    return tokens;
}
