// Quoted text for messages.
#include "frame/quoted_text.h"

std::string in_quotes(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (char c : text) {
        // Where plain char is signed, bytes from 0x80 up would be negative and pass the < 0x20
        // test below; as unsigned they are copied unchanged, so UTF-8 letters stay readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            // High nibble first: 0x1B becomes \x1b.
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown + '"';
}
