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

// Where a common piece ends (past its line feed), given the first control
// byte `stop` among the `window` bytes at `start`: no control byte before its
// line feed but for one carriage return directly before it, or two (the
// first is dropped and the second kept, as the general rules read them), and
// at most 99 bytes once a carriage return is dropped. Null when the general
// rules must decide.
const std::uint8_t* common_piece_end(const std::uint8_t* start, std::size_t stop, std::size_t window)
{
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
    return start + line_feed + 1;
}

// The record that a line's cell index names, or null, with "Cell index N is
// out of range." printed, for a line naming a cell outside the table: such a
// line is read like any other but stores nothing.
std::uint8_t* record_named(std::int32_t index, std::uint8_t* records, std::uint16_t cell_count)
{
    if (index >= 0 && index < cell_count)
        return records + static_cast<std::size_t>(index) * kCellRecordSize;
    console_print("Cell index %d is out of range.\n", static_cast<int>(index));
    return nullptr;
}

// Stores what a line names, and tells whether the line was complete.
bool store_line(const DescriptionLine& line, std::uint8_t* records, std::uint16_t cell_count)
{
    std::uint8_t* record = record_named(line.numbers[0], records, cell_count);
    if (line.token_count == kDescriptionTokenCount) {
        if (record)
            pack_cell_record(record, line.numbers + 1);
        return true;
    }
    for (std::size_t value = 0; record && value + 1 < line.token_count; ++value)
        store_cell_field(record, kCellValueFields[value], line.numbers[value + 1]);
    return false;
}

// The longest run of digits that a plain line holds: every 32-bit value has
// at most ten. A longer run is left to the general reading, so that a plain
// line is read within a known reach of its start.
constexpr std::size_t kMaxPlainDigits = 10;
constexpr std::size_t kPlainLineReach = kDescriptionTokenCount * (kMaxPlainDigits + 1);

// A run of digits read as the general rules read a number that starts with
// one: wrapping at 32 bits. Past the run, or null when no digit stands at
// `at` or the run is longer than kMaxPlainDigits. Unrolled and inlined, so
// that a digit costs no loop counter and the record's words stay in
// registers.
[[gnu::always_inline]] inline const std::uint8_t* read_digit_run(const std::uint8_t* at, std::uint32_t& value)
{
    value = at[0] - static_cast<unsigned>('0');
    if (value >= 10)
        return nullptr;
#pragma GCC unroll 10
    for (std::size_t k = 1; k <= kMaxPlainDigits; ++k) {
        const unsigned digit = at[k] - static_cast<unsigned>('0');
        if (digit >= 10)
            return at + k;
        value = value * 10u + digit;
    }
    return nullptr;
}

// One separator and a run of digits, put into the field's bits at once.
template <std::size_t Field>
[[gnu::always_inline]] inline bool take_plain_value(const std::uint8_t*& at, CellWords& words)
{
    std::uint32_t value;
    if (!is(*at, kSeparator) || !(at = read_digit_run(at + 1, value)))
        return false;
    add_cell_field_bits<Field>(words, value);
    return true;
}

// The twelve values in turn, up to the first that is not plain.
template <std::size_t... Field>
[[gnu::always_inline]] inline bool take_plain_values(const std::uint8_t*& at, CellWords& words,
                                                     std::index_sequence<Field...>)
{
    return (take_plain_value<Field>(at, words) && ...);
}

// The plain line most descriptions hold: thirteen runs of digits, each of
// the first twelve followed by one separator and the next run at once, read
// into the cell index and the record's words in one pass; what follows the
// thirteenth run is for the caller. Past that run, or null for any other
// text, which the general reading then decides. Reads at most
// kPlainLineReach bytes, and never past a byte that is neither a digit nor
// a separator.
const std::uint8_t* read_plain_line(const std::uint8_t* text, std::uint32_t& index, CellWords& words)
{
    const std::uint8_t* at = read_digit_run(text, index);
    if (!at || !take_plain_values(at, words, std::make_index_sequence<kCellValueCount>()))
        return nullptr;
    return at;
}

// Stores a complete line's record, or says that its index is out of range.
void store_plain_record(std::uint32_t index, const CellWords& words, std::uint8_t* records, std::uint16_t cell_count)
{
    if (std::uint8_t* record = record_named(signed_from_bits(index), records, cell_count))
        put_cell_words(record, words);
}

// A plain line that is also a common piece, read and stored where it lies in
// the input. When the thirteenth run is followed by the line's end, no byte
// of it is scanned twice. False, with nothing taken, stored or printed, for
// any other line, and within kPlainLineReach bytes of the input's end.
bool take_plain_line(ByteSource& input, std::uint8_t* records, std::uint16_t cell_count)
{
    if (!make_available(input, kPlainLineReach))
        return false;
    const std::uint8_t* start = input.next;
    std::uint32_t index;
    CellWords words = {};
    const std::uint8_t* at = read_plain_line(start, index, words);
    if (!at || static_cast<std::size_t>(at - start) >= kMaxLinePiece)
        return false;
    // Digits and separators are no control bytes: the first one is at or
    // after the end of the runs.
    constexpr std::size_t kWindow = kMaxLinePiece + 1;
    const std::size_t runs = static_cast<std::size_t>(at - start);
    const std::size_t stop = *at < ' ' ? runs : runs + first_control_byte(at, kWindow - runs);
    const std::uint8_t* end = common_piece_end(start, stop, kWindow);
    if (!end)
        return false;
    input.next = end;
    store_plain_record(index, words, records, cell_count);
    return true;
}

// A plain line in a piece's text, stored as a complete line. False, with
// nothing stored or printed, for any other text.
bool store_plain_piece(const std::uint8_t* text, std::uint8_t* records, std::uint16_t cell_count)
{
    std::uint32_t index;
    CellWords words = {};
    if (!read_plain_line(text, index, words))
        return false;
    store_plain_record(index, words, records, cell_count);
    return true;
}
}  // namespace

namespace {
// Where each token stands, taken only for the check (kWithSpans): tilegen's
// own call compiles as if the spans were not there.
template <bool kWithSpans> struct SpanRecorder {
    void start(const std::uint8_t*) {}
    void end(std::size_t, const std::uint8_t*) {}
};
template <> struct SpanRecorder<true> {
    const std::uint8_t* text;
    DescriptionTokens* tokens;
    const std::uint8_t* token_start = nullptr;
    void start(const std::uint8_t* at) { token_start = at; }
    // A token that ends at its line feed holds it.
    void end(std::size_t index, const std::uint8_t* at)
    {
        tokens->start[index] = static_cast<std::size_t>(token_start - text);
        tokens->end[index] = static_cast<std::size_t>(at - text) + (*at == kLineFeed ? 1 : 0);
    }
};

// The tokens after the thirteenth, counted as tokens_of a piece are split:
// runs of what is no separator, up to the text's end.
std::size_t count_tokens_after(const std::uint8_t* at)
{
    std::size_t count = 0;
    for (unsigned c = *at;;) {
        while (is(c, kSeparator))
            c = *++at;
        if (c == 0)
            return count;
        ++count;
        while (!is(c, kSeparator | kTextEnd))
            c = *++at;
        if (is(c, kTextEnd))
            return count;
    }
}

template <bool kWithSpans>
void parse_tokens(const std::uint8_t* text, DescriptionLine& line, SpanRecorder<kWithSpans> spans)
{
    std::size_t count = 0;
    const std::uint8_t* at = text;
    unsigned c = *at;
    for (;;) {
        spans.start(at);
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
        if (count == kDescriptionTokenCount && !kWithSpans)
            break;
        if (!is(c, kSeparator)) {
            while (!is(c, kSeparator | kTextEnd))
                c = *++at;
        }
        spans.end(count - 1, at);
        if (is(c, kTextEnd) || count == kDescriptionTokenCount)
            break;
        c = *++at;  // past the separator that ended the token
    }
    line.token_count = count;
    if constexpr (kWithSpans)
        spans.tokens->count =
            count + (count == kDescriptionTokenCount && is(*at, kSeparator) ? count_tokens_after(at) : 0);
}
}  // namespace

void parse_description_text(const std::uint8_t* text, DescriptionLine& line) { parse_tokens<false>(text, line, {}); }

void parse_description_tokens(const std::uint8_t* text, DescriptionLine& line, DescriptionTokens& tokens)
{
    parse_tokens<true>(text, line, {text, &tokens});
}

DescriptionEnd read_description(ByteSource& input, std::uint8_t* records, std::uint16_t cell_count,
                                PieceReading reading)
{
    LinePiece piece;
    DescriptionLine line;
    for (unsigned lines_done = 0; lines_done < cell_count; ++lines_done) {
        const bool fast = reading == PieceReading::fast_when_possible;
        // The line most descriptions hold, read where it lies, never copied.
        if (fast && take_plain_line(input, records, cell_count))
            continue;
        const PieceRead read = read_dos_piece(input, piece);
        if (read == PieceRead::read_error)
            return DescriptionEnd::read_error;
        if (read == PieceRead::end) {
            console_print("Premature eof.\n");
            return DescriptionEnd::premature_eof;
        }
        // A plain line in a piece (the rest of a long line, say), stored
        // without the general tokenizer: it pays for itself on long lines.
        if (fast && store_plain_piece(piece.bytes, records, cell_count))
            continue;
        parse_description_text(piece.bytes, line);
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
