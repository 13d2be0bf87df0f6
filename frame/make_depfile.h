// A Make-style depfile, which GNU Make and Ninja (1.11 and later) both read
// back as the same names: `target` depends on each of `inputs`, one a line;
// a space, '#' and ':' escaped by a backslash (a space's backslashes before
// it doubled), '$' doubled, any other backslash as it is. The programs that
// write one (mapimport, cellimport) give it what they read.
#pragma once

#include <string>
#include <vector>

// Empty when every name can stand in a depfile; otherwise why the first
// that cannot does not ("NAME holds a ';', which Make and Ninja split a
// name at"), for the name no reader would take back as it is: a line end or
// another control byte, one of ; " ' * & ? | < > ^ ` (Ninja 1.11 ends a
// name there), '=' (Make reads a variable), a '[' before a ']' (Make reads
// a pattern of names) or a '~' that begins it (Make reads a home folder),
// a backslash before ':' or '#' or at the end, or a ':' there.
std::string depfile_refusal(const std::string& target, const std::vector<std::string>& inputs);

std::string make_depfile(const std::string& target, const std::vector<std::string>& inputs);
// The same for several targets made together, each depending on them all.
std::string make_depfile(const std::vector<std::string>& targets, const std::vector<std::string>& inputs);
