// One line of a cell description: a cell index and twelve values, separated
// by "=" or ",".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A cell index and the twelve values after it.
constexpr std::size_t kDescriptionTokenCount = 13;

// The tokens of a line, at most kDescriptionTokenCount: runs of characters
// that are not separators. Leading and repeated separators make no empty
// token; white space and the line feed belong to the tokens. A zero byte ends
// the line's text.
std::vector<std::string_view> split_description_line(const std::string& line);
