// A Make-style depfile, which Make and Ninja read: `target` depends on each
// of `inputs`, one a line, a space, '#' or '\\' escaped by a backslash and
// '$' doubled. The programs that write one (mapimport, cellimport) give it
// what they read.
#pragma once

#include <string>
#include <vector>

std::string make_depfile(const std::string& target, const std::vector<std::string>& inputs);
