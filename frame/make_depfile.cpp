// Names as Make and Ninja read them in a depfile.
#include "frame/make_depfile.h"

#include <cstdio>
#include <cstring>

namespace {
// Bytes that stand as they are in a name for both readers.
bool is_plain(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80 ||
           std::strchr("+,/_.~(){}%@[]!-\\", c) != nullptr;
}

// Words the byte for a refusal message: a printable one is quoted as itself, a control byte goes
// out in hex, so 0x1B reads as "the byte \x1B".
std::string byte_named(unsigned char c)
{
    if (c == '\n')
        return "a line feed";
    if (c == '\r')
        return "a carriage return";
    if (c == '\t')
        return "a tab";
    if (c < 0x20 || c == 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        return std::string("the byte ") + hex;
    }
    return std::string("a '") + static_cast<char>(c) + "'";
}

// Why `name` cannot stand in a depfile, or empty.
std::string name_refusal(const std::string& name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool after_backslash = i > 0 && name[i - 1] == '\\';
        const bool last = i + 1 == name.size();
        if ((c == ':' || c == '#') && after_backslash)
            return name + " holds a '\\' before " + byte_named(c) + ", which Make and Ninja read differently";
        if ((c == ':' || c == '\\') && last)
            return name + " ends in " + byte_named(c) + ", which Make and Ninja read differently";
        if (c == '[' && name.find(']', i + 1) != std::string::npos)  // no escape that Ninja reads too
            return name + " holds a '[' before a ']', which Make reads as a pattern of names";
        if (c == '~' && i == 0)
            return name + " begins with a '~', which Make reads as a home folder";
        if (c == '=')  // Make takes a line with one for a variable's
            return name + " holds a '=', which makes Make read a variable";
        if (!is_plain(c) && c != ' ' && c != '#' && c != ':' && c != '$')
            return name + " holds " + byte_named(c) + ", where Make or Ninja ends a name";
    }
    return "";
}

std::string make_word(const std::string& name)
{
    std::string word;
    std::size_t backslashes = 0;  // the run just written
    for (char c : name) {
        if (c == ' ')
            word.append(backslashes + 1, '\\');
        else if (c == '#' || c == ':')
            word += '\\';
        else if (c == '$')
            word += '$';
        backslashes = c == '\\' ? backslashes + 1 : 0;
        word += c;
    }
    return word;
}
}  // namespace

std::string depfile_refusal(const std::string& target, const std::vector<std::string>& inputs)
{
    std::string refusal = name_refusal(target);
    // The target is looked at first, then the inputs in order; the first refusal ends the search.
    for (std::size_t i = 0; i < inputs.size() && refusal.empty(); ++i)
        refusal = name_refusal(inputs[i]);
    return refusal;
}

std::string make_depfile(const std::string& target, const std::vector<std::string>& inputs)
{
    return make_depfile(std::vector<std::string>{target}, inputs);
}

std::string make_depfile(const std::vector<std::string>& targets, const std::vector<std::string>& inputs)
{
    std::string text;
    for (const std::string& target : targets)
        text += (text.empty() ? "" : " ") + make_word(target);
    text += ":";
    for (const std::string& input : inputs)
        text += " \\\n " + make_word(input);
    return text + "\n";
}
