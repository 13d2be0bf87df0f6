// The cell description: text lines of a cell index and twelve values,
// separated by "=" or ",", read into a record table. This is the core of
// tilegen: bytes in, records and messages out; files are the builder's.
#pragma once

#include "celltool/cel_format.h"
#include "frame/byte_source.h"

#include <cstddef>
#include <cstdint>

// A cell index and the twelve values after it.
constexpr std::size_t kDescriptionTokenCount = 1 + kCellValueCount;

// The numbers of one piece of a line, in the order they stand.
struct DescriptionLine {
    std::size_t token_count;  // 0 to kDescriptionTokenCount
    std::int32_t numbers[kDescriptionTokenCount];
};

// Whether a common line (no 0x1A, no carriage return but one or two before
// its line feed; thirteen plain numbers) is taken by a shorter way, or every
// line by the general rules; both give the same result, which a test holds
// them to.
enum class PieceReading { fast_when_possible, general_only };

// Splits a piece's text into tokens and reads each as a decimal number. The
// text ends at its line feed or at a zero byte, whichever comes first. A
// token is a run of characters that are not separators: leading and repeated
// separators make no empty token; white space and the line feed belong to the
// tokens. Tokens after the thirteenth are ignored.
void parse_description_text(const std::uint8_t* text, DescriptionLine& line);

// Where the tokens of a piece stand, for a check that shows them: each of
// the first thirteen from `start` to `end` (a line feed that ends one is
// its own), and how many tokens the piece holds in all.
struct DescriptionTokens {
    std::size_t count;
    std::size_t start[kDescriptionTokenCount];
    std::size_t end[kDescriptionTokenCount];
};

// parse_description_text, and where its tokens stand: the one reading of a
// piece, for tilegen and for the check alike.
void parse_description_tokens(const std::uint8_t* text, DescriptionLine& line, DescriptionTokens& tokens);

enum class DescriptionEnd {
    all_cells,      // NumC lines read: no message
    premature_eof,  // "Premature eof." printed
    done,           // "Done." printed
    read_error,     // the input failed; nothing printed for it yet
};

// Reads up to `cell_count` pieces into the zeroed record table, printing
// "Cell index N is out of range." for a line that names no record and the
// message of how reading ended.
DescriptionEnd read_description(ByteSource& input, std::uint8_t* records, std::uint16_t cell_count,
                                PieceReading reading = PieceReading::fast_when_possible);
