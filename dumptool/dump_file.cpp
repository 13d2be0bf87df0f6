/*
 * Reads a CEL or BGD file from a byte source in one forward pass, lists its contents as text or
 * JSON, and collects the ways in which it departs from its own header. FileReading holds the state
 * of that pass: read() fills the header, then the records or the map, then the ATTR entries, and
 * finish() compares sizes and turns the tallies into findings. list_file prints the listing.
 * write_source runs the same pass without printing, using the callbacks to write a source file as
 * entries arrive, then builds the command that would rebuild the file. A source is kept just when
 * the pass ends with no findings.
 */
#include "dumptool/dump_file.h"

#include "tilewright/tilewright.h"

#include <cstdarg>
#include <cstdint>
#include <vector>

namespace {
// MinGW's C++ runtime formats as C99 says (%zu included): so must the checks.
#if defined(__MINGW32__)
std::string formatted(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
#endif
std::string formatted(const char* format, ...)
{
    // A result longer than 511 characters is cut there and still terminated, because vsnprintf is
    // given the size of the buffer.
    char text[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string json_string(const std::string& text)
{
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\', quoted += static_cast<char>(c);
        else if (c < 0x20)
            quoted += formatted("\\u%04x", c);
        else
            quoted += static_cast<char>(c);
    }
    return quoted + "\"";
}

// Takes the next `count` bytes if the input has them all.
bool take(ByteSource& input, std::uint8_t* into, std::size_t count)
{
    // On failure nothing is copied and next stays where it was, so the bytes of a partial item are
    // still there for count_rest to count.
    if (!make_available(input, count))
        return false;
    for (std::size_t i = 0; i < count; ++i)
        into[i] = *input.next++;
    return true;
}

// What is left of the input, passed over and counted.
std::uint64_t count_rest(ByteSource& input)
{
    std::uint64_t rest = 0;
    // Each round skips whatever is buffered and asks for more, so the rest of the input is counted
    // without being held in memory.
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
        // The place is stored on the first call alone; later calls just raise the count, so a file
        // with thousands of bad entries still gives one finding.
        if (count++ == 0)
            first = where;
    }
};

// Everything one pass over a file learns, and what it prints on the way.
class FileReading {
public:
    // One object serves one reading: the counts, tallies and findings build up and are not reset.
    // The input is held by reference and must outlive the object. A null out turns the printing
    // off.
    FileReading(ByteSource& input, ListingStyle style, std::FILE* out) : input_(input), style_(style), out_(out) {}

    DumpOutcome read(const std::string& name);
    const std::vector<std::string>& findings() const { return findings_; }
    // Means something only once read() has stored the first byte; until then the header is all
    // zeros.
    bool is_cel() const { return header_[0] == TW_CEL_ID; }
    const std::uint8_t* header() const { return header_; }

    // For a source: each record or entry as it is read.
    void (*on_record)(void* context, unsigned index, const tw_cell& cell) = nullptr;
    // A record or entry is passed on as soon as it is decoded, even if it has just been tallied as
    // faulty, so a receiver must be ready to drop its output when read() reports the file
    // inconsistent.
    void (*on_entry)(void* context, unsigned entry) = nullptr;
    // Handed unchanged to both callbacks; set it together with them before calling read().
    void* context = nullptr;

private:
    void print(const std::string& text)
    {
        if (out_)
            std::fputs(text.c_str(), out_);
    }
    void header_lines(const std::string& name, std::size_t header_size);
    void read_cells();
    void read_map();
    void read_attr(std::size_t entries);
    void finish(std::uint64_t data_bytes);

    ByteSource& input_;
    ListingStyle style_;
    std::FILE* out_;
    std::uint8_t header_[TW_HEADER_SIZE] = {};
    // The header bytes plus the whole records, entries and attributes taken so far. A partial item
    // at the end is not included; finish() picks it up from the rest of the input.
    std::uint64_t bytes_read_ = 0;
    std::vector<std::string> findings_;
    Tally reserved_;
    Tally invalid_entries_;
    Tally nonzero_attr_;
};

void FileReading::header_lines(const std::string& name, std::size_t header_size)
{
    const unsigned flags = tw_le16(header_ + 2);
    const bool cel = is_cel();
    // The JSON object opened here is left open: read_cells, read_map and read_attr add members
    // that start with a comma, and finish() closes it.
    if (style_ == ListingStyle::json) {
        print("{\"file\": " + json_string(name) + ", \"format\": \"" + (cel ? "CEL" : "BGD") + "\", \"header\": {");
        print(formatted("\"ID\": %u, \"Version\": %u, \"flags\": %u, \"att\": %u, \"atl\": %u", header_[0], header_[1],
                        flags, (flags & TW_FLAG_ATT) ? 1u : 0u, (flags & TW_FLAG_ATL) ? 1u : 0u));
        // The two formats store the cell size in opposite orders: a CEL has the height in byte 6
        // and the width in byte 7, a BGD the width first. JSON follows the order in the file,
        // while the text listing gives the width first for both.
        if (cel)
            print(formatted(", \"NumC\": %u, \"CellH\": %u, \"CellW\": %u", tw_cel_count(header_), header_[6],
                            header_[7]));
        else
            print(formatted(", \"MapW\": %u, \"MapH\": %u, \"CellW\": %u, \"CellH\": %u", header_[4], header_[5],
                            header_[6], header_[7]));
        print("}");
        return;
    }
    print(formatted("%s: %s file, %zu-byte header\n", name.c_str(), cel ? "CEL" : "BGD", header_size));
    print(formatted("ID:  0x%02X\nVersion:  0x%02X\nflags:  0x%04X (att %u, atl %u)\n", header_[0], header_[1], flags,
                    (flags & TW_FLAG_ATT) ? 1u : 0u, (flags & TW_FLAG_ATL) ? 1u : 0u));
    if (cel)
        print(formatted("NumC:  %u\nCellW:  %u\nCellH:  %u\n", tw_cel_count(header_), header_[7], header_[6]));
    else
        print(formatted("MapW:  %u\nMapH:  %u\nCellW:  %u\nCellH:  %u\n", header_[4], header_[5], header_[6],
                        header_[7]));
}

void FileReading::read_cells()
{
    const unsigned count = tw_cel_count(header_);
    print(style_ == ListingStyle::json ? ", \"records\": [" : "");
    unsigned index = 0;
    // The index is tested before take, so that no bytes beyond the last declared record are
    // consumed as a record. If the input ends early, index stays at the number of whole records
    // read.
    for (std::uint8_t record[TW_CEL_RECORD_SIZE]; index < count && take(input_, record, sizeof record); ++index) {
        bytes_read_ += sizeof record;
        tw_cell cell;
        tw_cel_decode(record, &cell);
        // The check uses the raw words of the record, not the decoded cell. A record with reserved
        // bits in both words is counted once.
        if ((tw_le16(record + 4) & TW_FLAG_WORD_RESERVED) || (tw_le16(record + 6) & TW_PAGE_WORD_RESERVED))
            reserved_.add(formatted("record %u", index));
        if (on_record)
            on_record(context, index, cell);
        if (style_ == ListingStyle::json)
            print(formatted("%s{\"u\": %u, \"v\": %u, \"clx\": %u, \"cly\": %u, \"abe\": %u, \"flag0\": %u, "
                            "\"flag1\": %u, \"tpn\": %u, \"abr\": %u, \"tpf\": %u, \"csn\": %u, \"bno\": %u}",
                            index ? ", " : "", cell.u, cell.v, cell.clx, cell.cly, cell.abe, cell.flag0, cell.flag1,
                            cell.tpn, cell.abr, cell.tpf, cell.csn, cell.bno));
        else
            print(formatted("record %u: u %u v %u clx %u cly %u abe %u flag0 %u flag1 %u tpn %u abr %u tpf %u csn %u "
                            "bno %u\n",
                            index, cell.u, cell.v, cell.clx, cell.cly, cell.abe, cell.flag0, cell.flag1, cell.tpn,
                            cell.abr, cell.tpf, cell.csn, cell.bno));
    }
    print(style_ == ListingStyle::json ? "]" : "");
    // Attributes follow the last record, so they are read only if all the records were there;
    // otherwise the bytes of a partial record would be taken for attributes.
    if (index == count)
        read_attr(count);
}

void FileReading::read_map()
{
    const unsigned width = tw_bgd_width(header_);
    const unsigned height = tw_bgd_height(header_);
    print(style_ == ListingStyle::json ? ", \"map\": [" : formatted("map (%u x %u, .. blank):\n", width, height));
    // Cleared when the input runs out within a row. It ends the outer loop as well, but the row
    // and the array are still closed, so the JSON stays well formed.
    bool whole = true;
    for (unsigned y = 0; y < height && whole; ++y) {
        print(style_ == ListingStyle::json ? (y ? ", [" : "[") : " ");
        for (unsigned x = 0; x < width; ++x) {
            std::uint8_t bytes[TW_BGD_ENTRY_SIZE];
            if (!take(input_, bytes, sizeof bytes)) {
                whole = false;
                break;
            }
            bytes_read_ += sizeof bytes;
            const unsigned entry = tw_le16(bytes);
            // Valid entries are 0 to 254 and the blank. 255 is refused because write_map_byte uses
            // that byte for a blank, and the two could not be told apart in the source.
            const bool valid = entry < 255 || tw_bgd_is_blank(entry);
            if (!valid)
                invalid_entries_.add(formatted("(%u, %u)", x, y));
            if (on_entry)
                on_entry(context, entry);
            if (style_ == ListingStyle::json)
                print(formatted(tw_bgd_is_blank(entry) ? "%snull" : "%s%u", x ? ", " : "", entry));
            else
                print(tw_bgd_is_blank(entry) ? " .." : valid ? formatted(" %02X", entry) : formatted(" !%04X", entry));
        }
        print(style_ == ListingStyle::json ? "]" : "\n");
    }
    print(style_ == ListingStyle::json ? "]" : "");
    if (whole)
        read_attr(tw_bgd_positions(header_));
}

void FileReading::read_attr(std::size_t entries)
{
    const unsigned flags = tw_le16(header_ + 2);
    if (!(flags & TW_FLAG_ATT))
        return;
    // The ATL flag chooses two bytes per entry over one; it has no effect here unless ATT is set
    // too.
    const std::size_t width = (flags & TW_FLAG_ATL) ? 2 : 1;
    std::size_t present = 0;
    for (std::uint8_t bytes[2]; present < entries && take(input_, bytes, width); ++present) {
        bytes_read_ += width;
        // The second byte is looked at only for 16-bit entries, since with 8-bit ones take never
        // fills it.
        if (bytes[0] != 0 || (width == 2 && bytes[1] != 0))
            nonzero_attr_.add(formatted("entry %zu", present));
    }
    if (style_ == ListingStyle::json)
        print(formatted(", \"attr\": {\"entries\": %zu, \"bits\": %zu, \"nonzero\": %llu}", present, 8 * width,
                        static_cast<unsigned long long>(nonzero_attr_.count)));
    else
        print(formatted("ATTR:  %zu entries of %zu bits, %llu not zero\n", present, 8 * width,
                        static_cast<unsigned long long>(nonzero_attr_.count)));
}

void FileReading::finish(std::uint64_t expected)
{
    // Drains the input, so this must come after all other reading. A CEL header followed by just 5
    // bytes yields no record, and counts as 8 + 5 = 13 bytes.
    const std::uint64_t actual = bytes_read_ + count_rest(input_);
    // The order of these checks matters to write_source, which reports the first finding as its
    // reason.
    if (header_[1] != (is_cel() ? TW_CEL_VERSION : TW_BGD_VERSION))
        findings_.push_back(formatted("Version 0x%02X, where the tools write 0x%02X", header_[1],
                                      is_cel() ? TW_CEL_VERSION : TW_BGD_VERSION));
    if (tw_le16(header_ + 2) & TW_FLAGS_RESERVED)
        findings_.push_back(
            formatted("reserved bits 0x%04X of the flags word set", tw_le16(header_ + 2) & TW_FLAGS_RESERVED));
    if (is_cel() && tw_cel_count(header_) == 0)
        findings_.push_back("NumC 0: no cells, which tilegen never writes");
    if (actual != expected)
        findings_.push_back(formatted("the header calls for %llu bytes, the file has %llu",
                                      static_cast<unsigned long long>(expected),
                                      static_cast<unsigned long long>(actual)));
    if (reserved_.count)
        findings_.push_back(formatted("reserved record bits set in %llu records, the first in %s",
                                      static_cast<unsigned long long>(reserved_.count), reserved_.first.c_str()));
    if (invalid_entries_.count)
        findings_.push_back(formatted("%llu entries from 255 to 0xFFFE, the first at %s",
                                      static_cast<unsigned long long>(invalid_entries_.count),
                                      invalid_entries_.first.c_str()));
    if (nonzero_attr_.count)
        findings_.push_back(formatted("%llu ATTR entries not zero, the first is %s",
                                      static_cast<unsigned long long>(nonzero_attr_.count),
                                      nonzero_attr_.first.c_str()));
    if (style_ == ListingStyle::json) {
        print(", \"findings\": [");
        for (std::size_t i = 0; i < findings_.size(); ++i)
            print((i ? ", " : "") + json_string(findings_[i]));
        print("]}\n");
        return;
    }
    print(findings_.empty() ? "findings:  none\n" : "findings:\n");
    for (const std::string& finding : findings_)
        print("  " + finding + "\n");
}

DumpOutcome FileReading::read(const std::string& name)
{
    DumpOutcome outcome;
    std::size_t header_size = 0;
    // The header is taken byte by byte, so that a file of 3 bytes still gives its ID and the count
    // 3; a single take of the whole header would deliver nothing.
    while (header_size < TW_HEADER_SIZE && make_available(input_, 1)) {
        header_[header_size++] = *input_.next++;
    }
    bytes_read_ = header_size;
    // Tested before the size, so that a failed read is not reported as an empty file.
    if (input_.failed) {
        outcome.status = DumpStatus::unreadable;
        outcome.problem = "cannot be read";
        return outcome;
    }
    if (header_size == 0 || (header_[0] != TW_CEL_ID && header_[0] != TW_BGD_ID)) {
        outcome.status = DumpStatus::unreadable;
        outcome.problem = header_size == 0
                              ? "is empty, not a CEL or BGD file"
                              : formatted("has ID 0x%02X: not a CEL (0x22) or BGD (0x23) file", header_[0]);
        return outcome;
    }
    // The ID is known here but the other fields may be missing, so header_lines and finish() are
    // skipped and a complete short listing is printed instead.
    if (header_size < TW_HEADER_SIZE) {
        findings_.push_back(formatted("a truncated header: %zu of 8 bytes", header_size));
        if (style_ == ListingStyle::json)
            print("{\"file\": " + json_string(name) + ", \"format\": \"" + (is_cel() ? "CEL" : "BGD") +
                  "\", \"findings\": [" + json_string(findings_[0]) + "]}\n");
        else
            print(formatted("%s: %s file\nfindings:\n  %s\n", name.c_str(), is_cel() ? "CEL" : "BGD",
                            findings_[0].c_str()));
        outcome.status = DumpStatus::inconsistent;
        return outcome;
    }
    header_lines(name, header_size);
    if (is_cel())
        read_cells();
    else
        read_map();
    finish(is_cel() ? tw_cel_file_size(header_) : tw_bgd_file_size(header_));
    // To take, a read error in the body looks like the end of the file, and finish() may have
    // recorded a wrong size because of it. The error therefore overrides the findings.
    if (input_.failed) {
        outcome.status = DumpStatus::unreadable;
        outcome.problem = "failed while being read";
        return outcome;
    }
    outcome.status = findings_.empty() ? DumpStatus::consistent : DumpStatus::inconsistent;
    return outcome;
}

void write_description_line(void* context, unsigned index, const tw_cell& cell)
{
    // One line per record, its index before the equals sign and twelve fields after it, in the
    // order of the text listing.
    const std::string line =
        formatted("%u=%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u\n", index, cell.u, cell.v, cell.clx, cell.cly, cell.abe,
                  cell.flag0, cell.flag1, cell.tpn, cell.abr, cell.tpf, cell.csn, cell.bno);
    static_cast<OutputFile*>(context)->write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

// The map array byte of an entry: 255 for a blank.
void write_map_byte(void* context, unsigned entry)
{
    // The cast would turn an invalid entry such as 300 into 44, but read_map has tallied that
    // entry by then, so the file ends as inconsistent and write_source discards the output.
    const std::uint8_t byte = tw_bgd_is_blank(entry) ? 255 : static_cast<std::uint8_t>(entry);
    static_cast<OutputFile*>(context)->write(&byte, 1);
}
}  // namespace

std::string shell_word(const std::string& word)
{
    const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+,=:@%";
    // The test for an empty word is needed because the search finds nothing to object to in it;
    // unquoted, it would vanish from the command line. It comes out as two single quotes.
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

DumpOutcome list_file(ByteSource& input, const std::string& name, ListingStyle style, std::FILE* out)
{
    FileReading reading(input, style, out);
    return reading.read(name);
}

DumpOutcome write_source(ByteSource& input, const std::string& file_name, const std::string& source_name,
                         OutputFile& source)
{
    // With no output stream the listing is not printed, and the style has no visible effect.
    FileReading reading(input, ListingStyle::text, nullptr);
    reading.on_record = write_description_line;
    reading.on_entry = write_map_byte;
    reading.context = &source;
    DumpOutcome outcome = reading.read(file_name);
    if (outcome.status == DumpStatus::inconsistent) {
        // An inconsistent status comes with at least one finding on both paths through read(), so
        // front() has something to return. For an unreadable file, the problem set by read() is
        // kept.
        outcome.problem = "cannot be rebuilt: " + reading.findings().front();
        source.discard();
        return outcome;
    }
    if (outcome.status != DumpStatus::consistent) {
        source.discard();
        return outcome;
    }
    const std::uint8_t* header = reading.header();
    const unsigned flags = tw_le16(header + 2);
    // With ATT set and ATL clear this gives " -att on -atl 8". The ATL width is written out even
    // when attributes are off, so that the flag is carried over as well.
    const std::string attr = std::string(" -att ") + ((flags & TW_FLAG_ATT) ? "on" : "off") + " -atl " +
                             ((flags & TW_FLAG_ATL) ? "16" : "8");
    // Names are joined on after formatted, so its length limit does not cut them. For a CEL, byte
    // 7 goes to -cw and byte 6 to -ch: 3 cells with bytes 6 and 7 at 8 and 16 give "tilegen -nc 3
    // -cw 16 -ch 8".
    if (reading.is_cel())
        outcome.command = formatted("tilegen -nc %u -cw %u -ch %u", tw_cel_count(header), header[7], header[6]) + attr +
                          " -cel " + shell_word(source_name) + " -o " + shell_word(file_name);
    else
        outcome.command = formatted("mapgen -mw %u -mh %u -cw %u -ch %u", header[4], header[5], header[6], header[7]) +
                          attr + " -map " + shell_word(source_name) + " -o " + shell_word(file_name);
    return outcome;
}
