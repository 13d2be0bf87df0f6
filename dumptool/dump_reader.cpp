// The one decoding pass of tiledump, and the findings it makes.
#include "dumptool/dump_reader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Takes the next `count` bytes if the input has them all.
inline bool take(ByteSource& input, std::uint8_t* into, std::size_t count)
{
    // The buffer is tested first, so make_available is called only when it holds fewer than
    // `count` bytes. On false `next` has not been moved here, so a partial tail stays unread and
    // count_rest still counts it.
    if (bytes_available(input) < count && !make_available(input, count))
        return false;
    std::memcpy(into, input.next, count);
    input.next += count;
    return true;
}

// What is left of the input, passed over and counted.
std::uint64_t count_rest(ByteSource& input)
{
    std::uint64_t rest = 0;
    // Setting `next` to `end` marks the whole buffer as used, so the next make_available has to
    // fetch more. The loop stops at the end of the input and equally at a read error, which run()
    // tells apart through `failed`.
    while (make_available(input, 1)) {
        rest += bytes_available(input);
        input.next = input.end;
    }
    return rest;
}

// A kind of finding, counted, with the place where it is first seen.
struct Tally {
    std::uint64_t count = 0;
    std::string first;
    void add(const std::string& where)
    {
        // The test sees the count before the increment, so only the first call stores its place;
        // later ones just add to the count.
        if (count++ == 0)
            first = where;
    }
};

// std::uint64_t may be unsigned long on some platforms, while the %llu in the formats needs
// exactly unsigned long long.
unsigned long long wide(std::uint64_t value) { return static_cast<unsigned long long>(value); }

// One reading of one input: run() takes the header, then cells or map, then ATTR, and find() turns
// what was tallied on the way into findings. Nothing resets the counters, so a Pass serves for a
// single run().
class Pass {
public:
    Pass(ByteSource& input, DumpPrinter& printer) : input_(input), printer_(printer) {}
    DumpOutcome run();

private:
    const std::uint8_t* header() const { return outcome_.header.bytes; }
    bool is_cel() const { return outcome_.header.format == DumpFormat::cel; }
    bool read_header();
    void read_cells();
    void read_map();
    void read_attr(std::size_t entries);
    void find(std::uint64_t expected);

    ByteSource& input_;
    DumpPrinter& printer_;
    DumpOutcome outcome_;
    // Bytes consumed so far. Each reading step must add what it takes, because find() compares
    // this plus the unread rest with the size the header calls for.
    std::uint64_t bytes_read_ = 0;
    Tally reserved_;
    Tally invalid_entries_;
    Tally nonzero_attr_;
};

// False when the input is no CEL or BGD file at all.
bool Pass::read_header()
{
    DumpHeader& read = outcome_.header;
    // Read byte by byte so that a short file still gives what it has: a file of 3 bytes leaves
    // size 3 and bytes[3] onwards at 0.
    while (read.size < TW_HEADER_SIZE && make_available(input_, 1))
        read.bytes[read.size++] = *input_.next++;
    bytes_read_ = read.size;
    // Tested before the ID, since an input that fails on its first byte would otherwise be
    // reported as empty.
    if (input_.failed) {
        outcome_.problem = "cannot be read";
        return false;
    }
    if (read.size == 0 || (read.bytes[0] != TW_CEL_ID && read.bytes[0] != TW_BGD_ID)) {
        outcome_.problem = read.size == 0
                               ? "is empty, not a CEL or BGD file"
                               : formatted("has ID 0x%02X: not a CEL (0x22) or BGD (0x23) file", read.bytes[0]);
        return false;
    }
    read.format = read.bytes[0] == TW_CEL_ID ? DumpFormat::cel : DumpFormat::bgd;
    return true;
}

void Pass::read_cells()
{
    const unsigned count = tw_cel_count(header());
    unsigned index = 0;
    // Asks for one whole record at least, so `run` below is never 0. A last record that is cut
    // short ends the loop and is left for count_rest.
    while (index < count && make_available(input_, TW_CEL_RECORD_SIZE)) {
        // The records the source holds now, read where they lie.
        const unsigned run =
            static_cast<unsigned>(std::min<std::size_t>(bytes_available(input_) / TW_CEL_RECORD_SIZE, count - index));
        // If the buffer holds three and a half records and ten are still due, `run` is 3; the half
        // record stays at `next` until make_available completes it.
        for (unsigned end = index + run; index < end; ++index, input_.next += TW_CEL_RECORD_SIZE) {
            if (tw_cel_reserved_bits(input_.next))
                reserved_.add(formatted("record %u", index));
            tw_cell cell;
            tw_cel_decode(input_.next, &cell);
            printer_.record(index, cell);
        }
        bytes_read_ += std::uint64_t{run} * TW_CEL_RECORD_SIZE;
    }
    // ATTR follows the last record, so after a cut-short list there is no place to read it from;
    // the size finding tells of the shortage instead.
    if (index == count)
        read_attr(count);
}

void Pass::read_map()
{
    const unsigned width = tw_bgd_width(header());
    const unsigned height = tw_bgd_height(header());
    bool whole = true;
    // row_begins comes before it is known whether the row is there, and both ways through the loop
    // end with row_ends, so a printer can count on the two being paired even for a row cut short.
    for (unsigned y = 0; y < height && whole; ++y) {
        printer_.row_begins(y);
        // A row at most 510 bytes: in the source's buffer whole, when the file
        // has it, and told in one call.
        if (make_available(input_, std::size_t{width} * TW_BGD_ENTRY_SIZE)) {
            // Room for the widest row: 255 entries of 2 bytes are the 510 bytes named above.
            unsigned entries[255];
            for (unsigned x = 0; x < width; ++x) {
                entries[x] = tw_le16(input_.next + TW_BGD_ENTRY_SIZE * x);
                if (!tw_bgd_entry_valid(entries[x]))
                    invalid_entries_.add(formatted("(%u, %u)", x, y));
            }
            input_.next += std::size_t{width} * TW_BGD_ENTRY_SIZE;
            bytes_read_ += std::size_t{width} * TW_BGD_ENTRY_SIZE;
            printer_.row(y, entries, width);
            printer_.row_ends(y);
            continue;
        }
        // The file ends inside this row, or the read failed. Going entry by entry still tells what
        // is there: with a width of 10 and 7 bytes left, three entries are printed and the odd
        // byte is left for count_rest.
        for (unsigned x = 0; x < width; ++x) {
            std::uint8_t bytes[TW_BGD_ENTRY_SIZE];
            if (!take(input_, bytes, sizeof bytes)) {
                whole = false;
                break;
            }
            bytes_read_ += sizeof bytes;
            const unsigned entry = tw_le16(bytes);
            if (!tw_bgd_entry_valid(entry))
                invalid_entries_.add(formatted("(%u, %u)", x, y));
            printer_.entry(x, y, entry);
        }
        printer_.row_ends(y);
    }
    if (whole)
        read_attr(tw_bgd_positions(header()));
}

void Pass::read_attr(std::size_t entries)
{
    if (!(tw_flags(header()) & TW_FLAG_ATT))
        return;
    // The entry width in bytes, 1 or 2; the two-byte buffer and the choice of decoding below rely
    // on that.
    const std::size_t width = tw_attr_entry_size(header());
    std::size_t present = 0;
    // Without a printer that wants each entry, the entries go by in runs.
    while (!printer_.wants_attr_entries() && present < entries && make_available(input_, width)) {
        const std::size_t run = std::min(bytes_available(input_) / width, entries - present);
        for (std::size_t i = 0; i < run; ++i) {
            const unsigned value = width == 2 ? tw_le16(input_.next + 2 * i) : input_.next[i];
            if (value != 0)
                nonzero_attr_.add(formatted("entry %zu", present + i));
        }
        input_.next += run * width;
        bytes_read_ += run * width;
        present += run;
    }
    for (std::uint8_t bytes[2]; present < entries && take(input_, bytes, width); ++present) {
        bytes_read_ += width;
        const unsigned value = width == 2 ? tw_le16(bytes) : bytes[0];
        if (value != 0)
            nonzero_attr_.add(formatted("entry %zu", present));
        printer_.attr_entry(present, value);
    }
    // Told even when the block is short: `present` is then below `entries`, and the missing bytes
    // show up in the size finding.
    printer_.attr(present, 8 * width, nonzero_attr_.count);
}

void Pass::find(std::uint64_t expected)
{
    std::vector<std::string>& found = outcome_.findings;
    // Counting the rest catches files that are too long as well as too short: if 108 bytes are
    // called for and 2 more follow, 108 + 2 gives 110, which differs. It also reads to the end, so
    // a late read error is seen before run() looks at `failed`.
    const std::uint64_t actual = bytes_read_ + count_rest(input_);
    const unsigned version = is_cel() ? TW_CEL_VERSION : TW_BGD_VERSION;
    const unsigned flags = tw_flags(header());
    if (header()[1] != version)
        found.push_back(formatted("Version 0x%02X, where the tools write 0x%02X", header()[1], version));
    if (flags & TW_FLAGS_RESERVED)
        found.push_back(formatted("reserved bits 0x%04X of the flags word set", flags & TW_FLAGS_RESERVED));
    if (is_cel() && tw_cel_count(header()) == 0)
        found.push_back("NumC 0: no cells, which tilegen never writes");
    if (actual != expected)
        found.push_back(formatted("the header calls for %llu bytes, the file has %llu", wide(expected), wide(actual)));
    if (reserved_.count)
        found.push_back(formatted("reserved record bits set in %llu records, the first in %s", wide(reserved_.count),
                                  reserved_.first.c_str()));
    if (invalid_entries_.count)
        found.push_back(formatted("%llu entries from 255 to 0xFFFE, the first at %s", wide(invalid_entries_.count),
                                  invalid_entries_.first.c_str()));
    // ATTR entries are data (collision, priority, flips): counted, no finding.
    outcome_.nonzero_attr_entries = nonzero_attr_.count;
    outcome_.first_nonzero_attr = nonzero_attr_.first;
}

DumpOutcome Pass::run()
{
    if (!read_header()) {
        outcome_.status = DumpStatus::unreadable;
        return outcome_;
    }
    // A truncated header is passed on too, so a printer must check whole() before it uses fields
    // beyond the ID.
    printer_.header(outcome_.header);
    if (!outcome_.header.whole()) {
        outcome_.findings.push_back(formatted("a truncated header: %zu of 8 bytes", outcome_.header.size));
    } else {
        if (is_cel())
            read_cells();
        else
            read_map();
        find(is_cel() ? tw_cel_file_size(header()) : tw_bgd_file_size(header()));
    }
    // The printer gets its findings before the check for a failed read, so that it can finish its
    // output, such as closing a JSON object, even when the outcome is unreadable.
    printer_.findings(outcome_.findings);
    if (input_.failed) {
        outcome_.status = DumpStatus::unreadable;
        outcome_.problem = "failed while being read";
        return outcome_;
    }
    outcome_.status = outcome_.findings.empty() ? DumpStatus::consistent : DumpStatus::inconsistent;
    return outcome_;
}
}  // namespace

std::string formatted(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring call uses up `args`, so the writing call needs a copy made beforehand.
    va_copy(again, args);
    // With no buffer, vsnprintf only returns the length without the terminator. A negative result
    // means an error and gives an empty string.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The size + 1 lets the terminator be written onto the one the string already keeps after its
    // last character.
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

DumpOutcome read_dump(ByteSource& input, DumpPrinter& printer)
{
    Pass pass(input, printer);
    return pass.run();
}
