// The strict check of a cell description, the core of tiledump --check
// --description: what tilegen would read from the text, line by line, and
// everything in it that tilegen takes without a word or stops at. The text
// is read as tilegen reads it (the DOS rules of frame/dos_text.h and the
// numbers of celltool's own reader); nothing here touches a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DescriptionFinding {
    long line;  // the text line it is on, from 1; 0 for the text as a whole
    std::string what;
};

// `cells`: the number of cells tilegen is to build (its -nc; by default
// description_line_count). The findings in the order of the text:
// - a line that is not 13 whole numbers (fewer: tilegen stops there; more:
//   it ignores the rest; text that is no number, or a number with text after
//   its digits, which tilegen reads as it can);
// - a value past its field's width (tilegen keeps its low bits), a negative
//   one included;
// - a cell index outside 0 to cells − 1, or one that an earlier line gave;
// - a line longer than 98 characters (tilegen reads it in pieces);
// - a 0x1A byte inside a line (tilegen reads what follows as a line);
// - lines that tilegen never reads: after the one it stops at, after the
//   last of the cells, after a 0x1A byte that starts a line (the end of the
//   text);
// - fewer lines than cells.
std::vector<DescriptionFinding> check_description(std::string_view text, unsigned cells);

// The lines of the text that tilegen reads as cells when it is given no
// count: every line up to the end of the text (or a 0x1A byte).
unsigned description_line_count(std::string_view text);
