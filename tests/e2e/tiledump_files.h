// Small files that tiledump's tests read: one cell with its ATTR block.
#pragma once

#include "support/test_text.h"

#include <string>

inline const std::string kCel = bytes({0x22, 3, 0, 0x40, 1, 0, 3, 4, 0x80, 0x40, 0x42, 0xF8, 1, 0, 0xC5, 0x26, 0});
