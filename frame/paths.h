// What names lead to, asked before a file is opened: a directory, or one
// existing file under two names.
#pragma once

#include <string>

// True for a directory; such a name cannot be opened as a file, as on DOS.
bool is_directory_name(const std::string& name);

// True when both names lead to one existing file: the same name, another
// path to it, a symbolic or a hard link (the files' identity is compared).
bool same_existing_file(const std::string& first, const std::string& second);

// True when two output names would make or replace one file: one existing
// file, or one place for a file not yet made (./x and x, sub/../x; X and x
// on Windows).
bool same_output_place(const std::string& first, const std::string& second);
