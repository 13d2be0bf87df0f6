// What a message quotes of a file's text, shown so that it can neither hide
// nor break the message.
#pragma once

#include <string>
#include <string_view>

// `text` in double quotes for a message, every control byte and NUL escaped
// (\n, \t, \r, \xNN), so that what a file holds can neither hide in a
// message nor break it into lines.
std::string in_quotes(std::string_view text);
