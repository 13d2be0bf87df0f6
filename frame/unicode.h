// Windows hands a program its command line and file names as UTF-16; the
// tools hold every name as 8-bit text. These conversions are exact inverses,
// unpaired surrogates included (WTF-8), so no name ever turns into another.
#pragma once

#include <string>
#include <string_view>

// Always succeeds: every 16-bit sequence has an 8-bit form.
std::string wtf8_from_utf16(std::u16string_view wide);

// False, leaving `wide` unspecified, when `text` is no WTF-8 (a stray or
// truncated byte sequence, an overlong form, a value above U+10FFFF).
bool utf16_from_wtf8(std::string_view text, std::u16string& wide);
