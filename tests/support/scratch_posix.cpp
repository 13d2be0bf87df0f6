// What differs on POSIX systems: a directory opened for writing, and
// console text, which is written as it is.
#include "support/scratch.h"
#include "support/test_text.h"

const std::string kDirectoryReason = "Is a directory";
const std::string kNullInput = "</dev/null";

std::string as_console_text(const std::string& text) { return text; }

std::string from_console_text(const std::string& text) { return text; }
