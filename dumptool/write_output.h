// What tiledump's exports share: a whole text written into a new or replaced
// file through OutputFile (nothing is left of a failed write), and their
// messages.
#pragma once

#include <string>
#include <string_view>

// 0 when written; otherwise 2, after "tiledump: cannot create NAME" or
// "tiledump: cannot write NAME" on standard error.
int write_output_text(const std::string& name, std::string_view text);

// "tiledump: WHAT" on standard error; returns `status`.
int export_failure(const std::string& what, int status);
