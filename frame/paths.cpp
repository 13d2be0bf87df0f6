// What names lead to, through the platform's calls.
#include "frame/paths.h"

#include "frame/os.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <vector>

bool is_directory_name(const std::string& name) { return os::is_directory(name); }

bool name_is_free(const std::string& name) { return os::what_name_holds(name) == os::NameHolds::nothing; }

bool is_plain_file(const std::string& name) { return os::what_name_holds(name) == os::NameHolds::regular_file; }

bool same_existing_file(const std::string& first, const std::string& second) { return os::same_file(first, second); }

std::string output_over_input(const std::vector<LabelledOutput>& outputs, const std::vector<std::string>& inputs)
{
    for (const LabelledOutput& out : outputs) {
        if (out.name.empty() || out.name == "-")
            continue;
        for (const std::string& in : inputs)
            if (!in.empty() && in != "-" && os::same_file(in, out.name))
                return out.name + " is " + in + " itself: " + out.what + " would replace it";
    }
    return "";
}

bool same_output_place(const std::string& first, const std::string& second)
{
    if (first == second || os::same_file(first, second))
        return true;
    // Not made yet: the real names of their directories, and their last parts.
    const std::string real = os::real_name(first);
    return !real.empty() && os::same_name_part(real, os::real_name(second));
}

bool two_names_of_one_place(const std::vector<std::string>& names, std::size_t& first, std::size_t& second)
{
    std::vector<std::string> real;
    for (const std::string& name : names)
        real.push_back(os::real_name(name));
    for (second = 1; second < names.size(); ++second)
        for (first = 0; first < second; ++first)
            if (names[first] == names[second] ||
                (!real[first].empty() && os::same_name_part(real[first], real[second])))
                return true;
    return false;
}

bool make_directories(const std::string& name, std::string& why)
{
    for (std::size_t end = 1; end <= name.size(); ++end) {
        if (end < name.size() && !os::is_directory_separator(name[end]))
            continue;
        const std::string part = name.substr(0, end);
        if (os::is_directory(part))
            continue;
        if (!os::make_directory(part) && !(errno == EEXIST && os::is_directory(part))) {
            why = os::error_text(errno);
            return false;
        }
    }
    return true;
}

std::string directory_part(const std::string& name)
{
    std::size_t end = name.size();
    while (end > 0 && !os::is_directory_separator(name[end - 1]))
        --end;
    return name.substr(0, end);
}

std::string base_name(const std::string& name) { return name.substr(directory_part(name).size()); }

std::string without_extension(const std::string& name)
{
    const std::size_t start = directory_part(name).size();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot <= start ? name : name.substr(0, dot);
}

std::string name_beside(const std::string& file, const std::string& reference)
{
    if (os::is_absolute_name(reference))
        return reference;
    return os::joined_name(directory_part(file), reference);
}

namespace {
std::vector<std::string> parts_of(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (os::is_directory_separator(c) && c != ':') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}
}  // namespace

namespace {
// The parts of a file's name from its root: those of its real name, or,
// where the system gives none (a full name past its limit on Windows), of
// the working directory's real name and the name, . and .. taken as they
// read. Empty when not even the working directory's can be found.
std::vector<std::string> real_parts(const std::string& name)
{
    const std::string real = os::real_name(name);
    if (!real.empty())
        return parts_of(real);
    const bool absolute = os::is_absolute_name(name);
    const std::string working = absolute ? std::string() : os::real_name(".");
    if (!absolute && working.empty())
        return {};
    const std::vector<std::string> read = parts_of(absolute ? name : working + "/" + name);
    // The root: "" for /, a drive "C:", or "", "", server and share of a UNC name.
    const std::size_t root =
        std::min<std::size_t>(read.size() > 1 && read[0].empty() && read[1].empty() ? 4 : 1, read.size());
    std::vector<std::string> parts(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(root));
    for (std::size_t i = root; i < read.size(); ++i) {
        if (read[i] == "..") {
            if (parts.size() > root)
                parts.pop_back();
        } else if (!read[i].empty() && read[i] != ".") {
            parts.push_back(read[i]);
        }
    }
    return parts;
}
}  // namespace

std::string reference_from(const std::string& from, const std::string& to)
{
    const std::vector<std::string> from_parts = real_parts(from);
    const std::vector<std::string> to_parts = real_parts(to);
    if (from_parts.empty() || to_parts.empty())
        return to;  // no working directory to name anything from
    std::size_t common = 0;
    while (common + 1 < from_parts.size() && common + 1 < to_parts.size() &&
           os::same_name_part(from_parts[common], to_parts[common]))
        ++common;
    // The root: "" for /, a drive "C:", or "", "", server and share of a
    // UNC name. Without the same root no relative name leads there.
    const std::size_t root = from_parts.size() > 1 && from_parts[0].empty() && from_parts[1].empty() ? 4 : 1;
    std::string reference;
    if (common < root) {
        for (std::size_t i = 0; i < to_parts.size(); ++i)
            reference += (i > 0 ? "/" : "") + to_parts[i];
        return reference;
    }
    for (std::size_t i = common; i + 1 < from_parts.size(); ++i)
        reference += "../";
    for (std::size_t i = common; i < to_parts.size(); ++i)
        reference += to_parts[i] + (i + 1 < to_parts.size() ? "/" : "");
    return reference;
}

std::string reference_moved(const std::string& from, const std::string& to, const std::string& reference)
{
    if (reference.empty() || reference_from(to, from).find('/') == std::string::npos)
        return reference;
    return reference_from(to, name_beside(from, reference));
}
