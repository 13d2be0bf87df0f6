/*
 * Builds small strings for tests, splits texts into lines and lists directories.
 */
#include "support/test_text.h"

std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text.push_back(static_cast<char>(value));
    return text;
}

std::string repeated(const std::string& text, std::size_t times)
{
    std::string all;
    all.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

std::vector<std::string> split_lines(const std::string& text, bool keep_line_feeds)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // "a\n\nb" gives "a", "" and "b". A line feed at the very end starts no further line, so
        // "a\n" gives one line, and an empty text gives none.
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        const std::size_t length = keep_line_feeds || end == std::string::npos ? next - start : end - start;
        lines.push_back(text.substr(start, length));
        start = next;
    }
    return lines;
}

// The order of a directory listing is unspecified, and the set sorts it so that results can be
// compared. Subdirectories are named but not entered, and a directory that cannot be opened
// throws.
std::set<std::string> directory_entries(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}
