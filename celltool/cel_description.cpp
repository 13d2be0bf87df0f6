#include "celltool/cel_description.h"

#include "frame/console.h"
#include "frame/dos_text.h"
#include "frame/scanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr std::uint8_t kLineFeed = '\n';
constexpr std::uint8_t kCarriageReturn = '\r';

// What each byte is to a description line. Carriage returns are white space
// (two in a row leave one in the text); the line feed ends a piece's text,
// and so does a zero byte.
enum CharClass : std::uint8_t {
    kSeparator = 1,  // "=" and ","
    kBlank = 2,      // white space as decimal numbers skip it, but the line feed
    kTextEnd = 4,    // the line feed, or a zero byte
    kSign = 8,
};

constexpr std::array<std::uint8_t, 256> make_char_classes()
{
    std::array<std::uint8_t, 256> classes{};
    classes['='] = classes[','] = kSeparator;
    for (char c : {' ', '\t', '\v', '\f', '\r'})
        classes[static_cast<std::uint8_t>(c)] = kBlank;
    classes['\n'] = classes[0] = kTextEnd;
    classes['+'] = classes['-'] = kSign;
    return classes;
}
constexpr std::array<std::uint8_t, 256> kCharClasses = make_char_classes();

bool is(unsigned c, unsigned classes) { return (kCharClasses[c] & classes) != 0; }

// The first byte below the blank (a control byte: line feed, carriage
// return, 0x1A, tab, zero...) among the `size` bytes, or `size`. Eight bytes
// are looked at a time; only the eight that hold one byte by byte.
std::size_t first_control_byte(const std::uint8_t* bytes, std::size_t size)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap64(word);  // byte k in bits 8k to 8k+7
#endif
        // Borrows can only mark bytes after the first one below the blank,
        // so the lowest mark is exact.
        const std::uint64_t marks = (word - kOnes * ' ') & ~word & kHighBits;
        if (marks != 0)
            return at + static_cast<std::size_t>(__builtin_ctzll(marks)) / 8;
    }
    for (; at < size; ++at)
        if (bytes[at] < ' ')
            return at;
    return size;
}

// The common line, taken where it lies in the input: no control byte before
// its line feed but for one carriage return directly before it, or two (the
// first is dropped and the second kept, as the general rules read them),
// and at most 99 bytes once a carriage return is dropped. The carriage
// returns are left in the text: white space at the end of the last token,
// which reads the same as without them. Null when the general rules must
// decide.
const std::uint8_t* take_common_piece(ByteSource& input)
{
    make_available(input, kMaxLinePiece + 1);
    const std::uint8_t* start = input.next;
    const std::size_t window = std::min(bytes_available(input), kMaxLinePiece + 1);
    const std::size_t stop = first_control_byte(start, window);
    if (stop == window || stop + 1 > kMaxLinePiece)
        return nullptr;  // none in the window, or 99 bytes and more before it
    std::size_t line_feed = stop;
    if (start[stop] == kCarriageReturn && stop + 1 < window) {
        ++line_feed;
        // CR CR LF: the piece is the text, the second CR and the line feed,
        // at most 99 bytes when the line feed lies within the window.
        if (start[line_feed] == kCarriageReturn && line_feed + 1 < window)
            ++line_feed;
    }
    if (start[line_feed] != kLineFeed)
        return nullptr;
    input.next = start + line_feed + 1;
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

namespace {
// The plain line most descriptions hold: thirteen runs of digits, each of
// the first twelve followed by one separator and the next run at once. What
// follows the thirteenth run is passed over, as it is by the general reading.
// False, with nothing taken, for any other text: the general reading then
// decides.
bool parse_plain_line(const std::uint8_t* text, DescriptionLine& line)
{
    const std::uint8_t* at = text;
    for (std::size_t k = 0;; ++at) {
        std::uint32_t value = *at - static_cast<unsigned>('0');
        if (value >= 10)
            return false;
        for (unsigned digit; (digit = *++at - static_cast<unsigned>('0')) < 10;)
            value = value * 10u + digit;
        line.numbers[k] = signed_from_bits(value);
        if (++k == kDescriptionTokenCount)
            break;
        if (*at != ',' && *at != '=')
            return false;
    }
    line.token_count = kDescriptionTokenCount;
    return true;
}
}  // namespace

void parse_description_text(const std::uint8_t* text, DescriptionLine& line, PieceReading reading)
{
    if (reading == PieceReading::fast_when_possible && parse_plain_line(text, line))
        return;
    std::size_t count = 0;
    const std::uint8_t* at = text;
    unsigned c = *at;
    for (;;) {
        // One token, read as decimal numbers are: blanks, a sign, digits
        // that wrap at 32 bits; the rest of the token is passed over. Most
        // tokens start with a digit, and take the short way.
        std::uint32_t value = c - '0';
        if (value < 10) {
            for (unsigned digit; (digit = (c = *++at) - '0') < 10;)
                value = value * 10u + digit;
        } else {
            if (is(c, kSeparator)) {  // leading or repeated: no token
                c = *++at;
                continue;
            }
            if (c == 0)
                break;
            while (is(c, kBlank))
                c = *++at;
            const bool negative = c == '-';
            if (is(c, kSign))
                c = *++at;
            value = 0;
            for (unsigned digit; (digit = c - '0') < 10; c = *++at)
                value = value * 10u + digit;
            if (negative)
                value = 0u - value;
        }
        line.numbers[count++] = signed_from_bits(value);
        if (count == kDescriptionTokenCount)
            break;
        if (!is(c, kSeparator)) {
            while (!is(c, kSeparator | kTextEnd))
                c = *++at;
            if (is(c, kTextEnd))
                break;
        }
        c = *++at;  // past the separator that ended the token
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
        parse_description_text(text, line, reading);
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
