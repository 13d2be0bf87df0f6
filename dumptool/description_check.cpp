// Line by line, as tilegen reads: each piece of the text, its tokens, and
// the numbers tilegen would store.
#include "dumptool/description_check.h"

#include "celltool/cel_description.h"
#include "celltool/cel_format.h"
#include "frame/dos_text.h"
#include "frame/quoted_text.h"

#include <cctype>
#include <map>

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A token that is a whole number and nothing else: white space around it,
// one sign, at least one digit.
bool is_whole_number(std::string_view token)
{
    // Passes over blanks, one sign, digits and blanks in turn, and succeeds only at the token's
    // end: " -12 " passes, while "12a", "+" and "1 2" do not.
    std::size_t at = 0;
    while (at < token.size() && is_space(token[at]))
        ++at;
    if (at < token.size() && (token[at] == '+' || token[at] == '-'))
        ++at;
    const std::size_t digits = at;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at])))
        ++at;
    // Without this test a lone sign or a token of blanks would pass as a number.
    if (at == digits)
        return false;
    while (at < token.size() && is_space(token[at]))
        ++at;
    return at == token.size();
}

// What the check gathers as it goes down the text. Findings are appended in the order they are met
// and never sorted, so the order of the checks is the order of the report.
struct Reading {
    unsigned cells;
    std::vector<DescriptionFinding> findings;
    std::map<std::int32_t, long> first_line_of;  // cell index: the line that gave it first
    void find(long line, std::string what) { findings.push_back({line, std::move(what)}); }
};

// Needs a line with at least kDescriptionTokenCount numbers and a nonzero `reading.cells`;
// check_description sees to both before it calls. Nothing here stops the reading.
void check_numbers(Reading& reading, long line, const LinePiece& piece, const DescriptionTokens& tokens,
                   const DescriptionLine& numbers)
{
    const char* text = reinterpret_cast<const char*>(piece.bytes);
    for (std::size_t k = 0; k < numbers.token_count; ++k) {
        // The token's end is exclusive, and the view points into the piece's own bytes, so it is
        // used before the next piece is read.
        const std::string_view token(text + tokens.start[k], tokens.end[k] - tokens.start[k]);
        if (!is_whole_number(token))
            reading.find(line, "number " + std::to_string(k + 1) + ", " + in_quotes(token) +
                                   ", is not a whole number: tilegen reads it as " +
                                   std::to_string(numbers.numbers[k]));
    }
    const std::int32_t index = numbers.numbers[0];
    // With no cells, `reading.cells - 1` would wrap round to a huge number. An index out of range
    // is not remembered, so giving it twice brings this finding twice and never the one for a
    // repeat.
    if (index < 0 || static_cast<std::uint32_t>(index) >= reading.cells)
        reading.find(line, "the cell index " + std::to_string(index) + " is not one of the " +
                               std::to_string(reading.cells) + " cells (0 to " + std::to_string(reading.cells - 1) +
                               ")");
    else if (const auto first = reading.first_line_of.find(index); first != reading.first_line_of.end())
        reading.find(line, "the cell index " + std::to_string(index) + " again (first on line " +
                               std::to_string(first->second) + "): tilegen keeps the later values");
    else
        reading.first_line_of[index] = line;
    // Number 0 is the cell index, so number k belongs to entry k - 1 of the fields and of their
    // names.
    for (std::size_t k = 1; k < numbers.token_count; ++k) {
        const CellField& field = kCellValueFields[k - 1];
        const std::uint32_t largest = largest_value(field);
        const std::int32_t value = numbers.numbers[k];
        // The mask gives the stored value because a field's largest value has all its bits set.
        // With a largest of 255, 300 is told as 44 and -1 as 255.
        if (value < 0 || static_cast<std::uint32_t>(value) > largest)
            reading.find(line, std::string(kCellValueNames[k - 1]) + " " + std::to_string(value) + " is past 0 to " +
                                   std::to_string(largest) + ": tilegen stores " +
                                   std::to_string(static_cast<std::uint32_t>(value) & largest));
    }
    if (tokens.count > kDescriptionTokenCount)
        reading.find(line, std::to_string(tokens.count) + " numbers where a line holds 13: tilegen ignores the rest");
}

// Whether a piece holds anything but white space.
bool has_text(const LinePiece& piece)
{
    // A zero byte ends the search as the piece's size does, so text behind one does not count.
    for (std::size_t i = 0; i < piece.size && piece.bytes[i] != '\0'; ++i)
        if (!is_space(static_cast<char>(piece.bytes[i])))
            return true;
    return false;
}

bool ends_its_line(const LinePiece& piece) { return piece.size > 0 && piece.bytes[piece.size - 1] == '\n'; }

// Bytes after a 0x1A that starts a piece, where tilegen's reading ends:
// anything but more of them is text it never reads.
bool text_after_end_of_text(const ByteSource& input)
{
    // Looks ahead without moving `input.next`, from where the last piece left it.
    for (const std::uint8_t* at = input.next; at < input.end; ++at)
        if (*at != 0x1A)
            return true;
    return false;
}
}  // namespace

unsigned description_line_count(std::string_view text)
{
    ByteSource input = memory_source(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    LinePiece piece;
    unsigned pieces = 0;
    unsigned counted = 0;  // up to the last piece with text: blank lines at the end are no cells
    // The bound is the largest count that --count accepts too.
    while (pieces < 65535 && read_dos_piece(input, piece) == PieceRead::piece) {
        ++pieces;
        // Blank lines between others do count: text, blank, text, blank gives 3.
        if (has_text(piece))
            counted = pieces;
    }
    return counted;
}

std::vector<DescriptionFinding> check_description(std::string_view text, unsigned cells)
{
    Reading reading{cells, {}, {}};
    if (reading.cells == 0) {
        reading.find(0, "no line describes a cell: tilegen builds nothing from it");
        return reading.findings;
    }
    ByteSource input = memory_source(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    LinePiece piece;
    // Counts lines of the text, not pieces: it moves on only after a piece that ends in a newline,
    // so all the pieces of one line are told under the same number.
    long line = 1;
    unsigned read = 0;
    std::string stopped;  // why tilegen reads no further, once it does not
    long stopped_line = 0;
    while (read_dos_piece(input, piece) == PieceRead::piece) {
        // After the stop, the loop runs on only to find the first piece with text. One finding
        // covers that line and the rest, and blank lines bring none.
        if (!stopped.empty()) {
            if (has_text(piece)) {
                reading.find(line, "tilegen never reads this line or any after it: " + stopped + " (line " +
                                       std::to_string(stopped_line) + ")");
                return reading.findings;
            }
        } else {
            DescriptionLine numbers{};
            DescriptionTokens tokens{};
            parse_description_tokens(piece.bytes, numbers, tokens);
            // `tokens.count` goes on past 13 where a line has more, so it tells an empty line here
            // and a surplus in check_numbers.
            if (tokens.count == 0) {
                reading.find(line, "no number: tilegen stops here (\"Done.\")");
                stopped = "it stopped at a line of no number";
            } else if (numbers.token_count < kDescriptionTokenCount) {
                reading.find(line, std::to_string(numbers.token_count) +
                                       (numbers.token_count == 1 ? " number" : " numbers") +
                                       " where a line holds 13: tilegen stops here (\"Premature eof.\")");
                stopped = "it stopped at a short line";
            } else {
                check_numbers(reading, line, piece, tokens, numbers);
            }
            // Taken after the piece was read: a last line of just the full length, with nothing
            // behind it, is not split and is no finding.
            const bool more = bytes_available(input) > 0;
            if (piece.size == kMaxLinePiece && !ends_its_line(piece) && more && stopped.empty()) {
                // What tilegen makes of the rest is no line the text means: nothing after it is checked.
                reading.find(line, "longer than 98 characters: tilegen reads the rest as lines of their own; "
                                   "the check goes no further");
                return reading.findings;
            }
            if (piece.ended_by_end_of_text && more && stopped.empty())
                reading.find(line, "a 0x1A byte inside the line: tilegen reads what follows it as a line of its own");
            // A line that stopped the reading is not counted, since `read` grows only while
            // `stopped` is empty. With 2 cells the second good line sets the reason, and text on a
            // third is then told as never read.
            if (stopped.empty() && ++read == reading.cells)
                stopped = "the " + std::to_string(reading.cells) + " cells were described";
            // Must come before `line` moves on, so that the later message names the line of the
            // stop.
            if (!stopped.empty() && stopped_line == 0)
                stopped_line = line;
        }
        line += ends_its_line(piece) ? 1 : 0;
    }
    if (text_after_end_of_text(input))
        reading.find(line, "text after the end-of-text byte 0x1A, which tilegen never reads");
    // Only when the text ran out first; a stop at a bad line has its own finding already.
    if (stopped.empty())
        reading.find(0, "the text has " + std::to_string(read) + " lines for the " + std::to_string(reading.cells) +
                            " cells: tilegen stops at its end (\"Premature eof.\")");
    return reading.findings;
}
