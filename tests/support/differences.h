// Failures that point at the fault: what differs between an expected text or
// file and the one a run produced, in a few lines a person can read.
#pragma once

#include <string>

// A line-wise unified diff (three lines of context), lines shown escaped.
std::string unified_line_diff(const std::string& expected, const std::string& actual);

// "first difference at byte N: expected XX, got YY", then 16 bytes on each
// side of it from both, in hexadecimal. Empty when both are the same.
std::string first_byte_difference(const std::string& expected, const std::string& actual);
