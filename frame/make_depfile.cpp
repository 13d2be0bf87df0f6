// Names as Make and Ninja read them in a depfile.
#include "frame/make_depfile.h"

namespace {
std::string make_word(const std::string& name)
{
    std::string word;
    for (char c : name) {
        if (c == ' ' || c == '#' || c == '\\')
            word += '\\';
        else if (c == '$')
            word += '$';
        word += c;
    }
    return word;
}
}  // namespace

std::string make_depfile(const std::string& target, const std::vector<std::string>& inputs)
{
    std::string text = make_word(target) + ":";
    for (const std::string& input : inputs)
        text += " \\\n " + make_word(input);
    return text + "\n";
}
