#include "celltool/cel_description.h"

#include "frame/console.h"
#include "frame/dos_text.h"

#include <cstring>

namespace {
constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kCarriageReturn = '\r';
constexpr std::uint8_t kEndOfText = 0x1A;

bool is_separator(std::uint8_t c) { return c == '=' || c == ','; }

// White space as decimal numbers skip it, but for the line feed, which ends
// a piece's text (nothing can follow it there).
bool is_blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

bool ends_text(std::uint8_t c) { return c == 0 || c == kLineFeed; }

std::int32_t to_signed(std::uint32_t bits)
{
    return bits <= 0x7FFFFFFFu ? static_cast<std::int32_t>(bits) : -static_cast<std::int32_t>(~bits) - 1;
}

// The common line, taken where it lies in the input: a line feed within the
// first 99 bytes and no 0x1A or carriage return before it, but for one
// carriage return directly before the line feed. Such a carriage return is
// left in the text: it is white space at the end of the last token, which
// reads the same as without it. Null when the general rules must decide.
const std::uint8_t* take_common_piece(ByteSource& input)
{
    make_available(input, kMaxLinePiece + 1);
    const std::uint8_t* start = input.next;
    const std::size_t window = std::min(bytes_available(input), kMaxLinePiece + 1);
    const auto* line_feed = static_cast<const std::uint8_t*>(std::memchr(start, kLineFeed, window));
    if (!line_feed)
        return nullptr;
    std::size_t text_size = static_cast<std::size_t>(line_feed - start);
    if (text_size > 0 && start[text_size - 1] == kCarriageReturn)
        --text_size;
    else if (text_size + 1 > kMaxLinePiece)
        return nullptr;
    for (std::size_t i = 0; i < text_size; ++i)
        if (start[i] == kCarriageReturn || start[i] == kEndOfText)
            return nullptr;
    input.next = line_feed + 1;
    return start;
}

// Stores what a line names, and tells whether the line was complete.
bool store_line(const DescriptionLine& line, std::uint8_t* records, std::uint16_t cell_count)
{
    // A line naming a cell outside the table is read like any other but
    // stores nothing.
    const std::int32_t index = line.numbers[0];
    const bool in_range = index >= 0 && index < cell_count;
    if (!in_range)
        console_print("Cell index %d is out of range.\n", static_cast<int>(index));
    std::uint8_t* record = in_range ? records + static_cast<std::size_t>(index) * kCellRecordSize : nullptr;
    if (line.token_count == kDescriptionTokenCount) {
        if (record)
            pack_cell_record(record, line.numbers + 1);
        return true;
    }
    for (std::size_t value = 0; record && value + 1 < line.token_count; ++value)
        store_cell_field(record, kCellValueFields[value], line.numbers[value + 1]);
    return false;
}
}  // namespace

void parse_description_text(const std::uint8_t* text, DescriptionLine& line)
{
    std::size_t count = 0;
    const std::uint8_t* at = text;
    for (;;) {
        while (is_separator(*at))
            ++at;
        if (*at == 0)
            break;
        // One token, read as decimal numbers are: blanks, a sign, digits
        // that wrap at 32 bits; the rest of the token is passed over.
        while (is_blank(*at))
            ++at;
        const bool negative = *at == '-';
        if (*at == '-' || *at == '+')
            ++at;
        std::uint32_t value = 0;
        for (unsigned digit; (digit = static_cast<unsigned>(*at) - '0') < 10; ++at)
            value = value * 10u + digit;
        line.numbers[count++] = to_signed(negative ? 0u - value : value);
        if (count == kDescriptionTokenCount)
            break;
        while (!is_separator(*at) && !ends_text(*at))
            ++at;
        if (ends_text(*at))
            break;
    }
    line.token_count = count;
}

DescriptionEnd read_description(ByteSource& input, std::uint8_t* records, std::uint16_t cell_count,
                                PieceReading reading)
{
    LinePiece piece;
    DescriptionLine line;
    for (unsigned lines_done = 0; lines_done < cell_count; ++lines_done) {
        const std::uint8_t* text = reading == PieceReading::fast_when_possible ? take_common_piece(input) : nullptr;
        if (!text) {
            const PieceRead read = read_dos_piece(input, piece);
            if (read == PieceRead::read_error)
                return DescriptionEnd::read_error;
            if (read == PieceRead::end) {
                console_print("Premature eof.\n");
                return DescriptionEnd::premature_eof;
            }
            text = piece.bytes;
        }
        parse_description_text(text, line);
        if (line.token_count == 0) {
            console_print("Done.\n");
            return DescriptionEnd::done;
        }
        if (!store_line(line, records, cell_count)) {
            console_print("Premature eof.\n");
            return DescriptionEnd::premature_eof;
        }
    }
    return DescriptionEnd::all_cells;
}
