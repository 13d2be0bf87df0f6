/*
 * Walks a command line word by word, looks each word up in the tool's option table and lets a
 * matched option take the word after it as its value. The value changes bits or a whole field of
 * the header in ScanState, or one of its two names, so a later option overrides an earlier one. A
 * view option ends the walk and is reported through ScanOutcome instead. Numbers come from
 * parse_decimal, which wraps where others would fail.
 */
#include "frame/scanner.h"

#include <cstring>

namespace {
// The comparison is exact, so the caller upper-cases the word first. If the table lists a word
// twice, the first entry wins.
const OptionEntry* find_option(const std::string& word, const OptionTable& table)
{
    for (std::size_t i = 0; i < table.count; ++i)
        if (word == table.entries[i].word)
            return &table.entries[i];
    return nullptr;
}

std::uint16_t read_target(const HeaderBytes& header, const HeaderTarget& target)
{
    if (target.width == 1)
        return header[target.offset];
    return get_le16(&header[target.offset]);
}

void write_target(HeaderBytes& header, const HeaderTarget& target, std::uint16_t value)
{
    if (target.width == 1)
        header[target.offset] = static_cast<std::uint8_t>(value & 0xFFu);
    else
        put_le16(&header[target.offset], value);
}

// Reads the field, changes the mask's bits and writes it back, so the other bits survive: with
// mask 0x0004, 0x0013 turned on becomes 0x0017.
void set_target_bits(HeaderBytes& header, const HeaderTarget& target, bool on)
{
    const std::uint16_t word = read_target(header, target);
    write_target(header, target, static_cast<std::uint16_t>(on ? word | target.mask : word & ~target.mask));
}

void apply_on_off(HeaderBytes& header, const HeaderTarget& target, const char* value)
{
    if (std::strcmp(value, "ON") == 0 || std::strcmp(value, "on") == 0)
        set_target_bits(header, target, true);
    else if (std::strcmp(value, "OFF") == 0 || std::strcmp(value, "off") == 0)
        set_target_bits(header, target, false);
}

void apply_entry_width(HeaderBytes& header, const HeaderTarget& target, const char* value)
{
    // Text after the digits is ignored, so "16abc" counts as 16; a number other than 16 or 8
    // leaves the header alone.
    const std::int32_t bits = parse_decimal(value);
    if (bits == 16)
        set_target_bits(header, target, true);
    else if (bits == 8)
        set_target_bits(header, target, false);
}

void apply_number(HeaderBytes& header, const HeaderTarget& target, const char* value)
{
    // Keeping the low bits of the two's-complement value: -1 fills the field.
    const auto bits = static_cast<std::uint32_t>(parse_decimal(value));
    // A one-byte field keeps 8 of these bits: 300 is 0x012C and is stored as 0x2C, 44.
    write_target(header, target, static_cast<std::uint16_t>(bits & 0xFFFFu));
}

void apply_option(const OptionEntry& option, const char* value, ScanState& state)
{
    switch (option.kind) {
    case OptionKind::on_off: apply_on_off(state.header, option.target, value); break;
    case OptionKind::entry_width: apply_entry_width(state.header, option.target, value); break;
    case OptionKind::number: apply_number(state.header, option.target, value); break;
    case OptionKind::input_name: state.input_name = value; break;
    case OptionKind::output_name: state.output_name = value; break;
    case OptionKind::view: break;  // handled by the scan loop
    }
}
}  // namespace

std::string upper_case_word(const char* word)
{
    std::string upper(word);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

ScanOutcome scan_options(int argc, const char* const* argv, const OptionTable& table, ScanState& state)
{
    ScanOutcome outcome;
    int position = 1;
    while (position < argc) {
        const OptionEntry* option = find_option(upper_case_word(argv[position]), table);
        if (!option) {
            ++position;
            continue;
        }
        const bool has_value = position + 1 < argc;
        // Tested before has_value, so that a view option standing last still reports the request,
        // with no name. Options before it have already changed state.header; words after its value
        // are not examined.
        if (option->kind == OptionKind::view) {
            outcome.view_requested = true;
            if (has_value)
                outcome.view_name = argv[position + 1];
            return outcome;
        }
        if (!has_value)
            break;
        // The value is not looked up in the table, so an option's word standing here is taken as a
        // value.
        apply_option(*option, argv[position + 1], state);
        position += 2;
    }
    return outcome;
}

namespace {
bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::int32_t parse_decimal(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_white_space(text[at]))
        ++at;

    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    std::uint32_t value = 0;  // unsigned, so growing past 32 bits wraps
    for (; at < text.size() && is_digit(text[at]); ++at)
        value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');

    // Negated while still unsigned, where wrapping is defined: "-2147483648" gives 0x80000000,
    // which signed_from_bits turns into the smallest 32-bit value.
    return signed_from_bits(negative ? 0u - value : value);
}
