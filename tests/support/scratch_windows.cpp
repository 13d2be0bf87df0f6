// What differs on Windows: a directory opened for writing is refused
// access, and standard output is in text mode, CR LF for each line feed.
#include "support/scratch.h"
#include "support/test_text.h"

const std::string kDirectoryReason = "Permission denied";
const std::string kNullInput = "<NUL";

std::string as_console_text(const std::string& text)
{
    std::string shown;
    for (char c : text) {
        if (c == '\n')
            shown += '\r';
        shown += c;
    }
    return shown;
}

std::string from_console_text(const std::string& text)
{
    std::string stored;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            stored += text[i];
    return stored;
}
