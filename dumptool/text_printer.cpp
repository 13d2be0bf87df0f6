// The listing, line by line.
#include "dumptool/text_printer.h"

namespace {
// Turns the events of a dump into lines of text in one shared output. The header, the ATTR summary
// and the findings are formatted as strings, while records and map cells are written straight into
// room taken with begin_write and closed with end_write. A map line is row_begins, its cells, then
// row_ends; row writes the cells in one go and hands over to entry at the first invalid one, so
// both must spell an index alike. Nothing is remembered between calls.
class TextPrinter : public DumpPrinter {
public:
    TextPrinter(const std::string& name, TextOut& out) : name_(name), out_(out) {}

    void header(const DumpHeader& header) override
    {
        const bool cel = header.format == DumpFormat::cel;
        // Without a whole header the fields below would be read from bytes that are not there, so
        // only the name and the kind are printed.
        if (!header.whole()) {
            out_.add(formatted("%s: %s file\n", name_.c_str(), cel ? "CEL" : "BGD"));
            return;
        }
        const std::uint8_t* bytes = header.bytes;
        const unsigned flags = tw_flags(bytes);
        out_.add(formatted("%s: %s file, %zu-byte header\n", name_.c_str(), cel ? "CEL" : "BGD", header.size));
        out_.add(formatted("ID:  0x%02X\nVersion:  0x%02X\nflags:  0x%04X (att %u, atl %u)\n", bytes[0], bytes[1],
                           flags, (flags & TW_FLAG_ATT) ? 1u : 0u, (flags & TW_FLAG_ATL) ? 1u : 0u));
        if (cel)
            out_.add(formatted("NumC:  %u\nCellW:  %u\nCellH:  %u\n", tw_cel_count(bytes), tw_cel_cell_width(bytes),
                               tw_cel_cell_height(bytes)));
        else
            out_.add(formatted("MapW:  %u\nMapH:  %u\nCellW:  %u\nCellH:  %u\nmap (%u x %u, .. blank):\n",
                               tw_bgd_width(bytes), tw_bgd_height(bytes), tw_bgd_cell_width(bytes),
                               tw_bgd_cell_height(bytes), tw_bgd_width(bytes), tw_bgd_height(bytes)));
    }

    // Each put returns the position after what it wrote, and the next one starts there; end_write
    // needs the last position, as it tells how much of the room was used.
    void record(unsigned index, const tw_cell& cell) override
    {
        char* at = out_.begin_write(256);  // the longest line is 140 bytes
        at = TextOut::put_decimal(TextOut::put(at, "record "), index);
        at = TextOut::put_decimal(TextOut::put(at, ": u "), cell.u);
        at = TextOut::put_decimal(TextOut::put(at, " v "), cell.v);
        at = TextOut::put_decimal(TextOut::put(at, " clx "), cell.clx);
        at = TextOut::put_decimal(TextOut::put(at, " cly "), cell.cly);
        at = TextOut::put_decimal(TextOut::put(at, " abe "), cell.abe);
        at = TextOut::put_decimal(TextOut::put(at, " flag0 "), cell.flag0);
        at = TextOut::put_decimal(TextOut::put(at, " flag1 "), cell.flag1);
        at = TextOut::put_decimal(TextOut::put(at, " tpn "), cell.tpn);
        at = TextOut::put_decimal(TextOut::put(at, " abr "), cell.abr);
        at = TextOut::put_decimal(TextOut::put(at, " tpf "), cell.tpf);
        at = TextOut::put_decimal(TextOut::put(at, " csn "), cell.csn);
        at = TextOut::put_decimal(TextOut::put(at, " bno "), cell.bno);
        *at++ = '\n';
        out_.end_write(at);
    }

    // One space here and one before each cell indent the grid by two: index 5 and then a blank
    // give "  05 ..".
    void row_begins(unsigned) override { out_.add(" "); }

    void entry(unsigned, unsigned, unsigned entry) override
    {
        if (tw_bgd_is_blank(entry)) {
            out_.add(" ..");
        } else if (tw_bgd_entry_valid(entry)) {
            // The shift is not masked, so a valid entry must be below 256 to stay within the
            // sixteen digits: 0x2A gives digits 2 and 10, printed as " 2A".
            static const char kHex[] = "0123456789ABCDEF";
            char* at = out_.begin_write(3);
            at[0] = ' ';
            at[1] = kHex[entry >> 4];
            at[2] = kHex[entry & 15];
            out_.end_write(at + 3);
        } else {
            out_.add(" !");
            out_.add_hex(entry, 4);
        }
    }

    void row(unsigned y, const unsigned* entries, unsigned count) override
    {
        static const char kHex[] = "0123456789ABCDEF";
        // Three bytes a cell is enough only for valid entries; the mark and digits of an invalid
        // one take more, so the loop stops before it.
        char* start = out_.begin_write(3 * std::size_t{count});
        char* at = start;
        unsigned x = 0;
        for (; x < count && tw_bgd_entry_valid(entries[x]); ++x) {
            const unsigned entry = entries[x];
            at[0] = ' ';
            at[1] = tw_bgd_is_blank(entry) ? '.' : kHex[entry >> 4 & 15];
            at[2] = tw_bgd_is_blank(entry) ? '.' : kHex[entry & 15];
            at += 3;
        }
        // The room is closed before entry is called, because entry adds to the same output itself.
        out_.end_write(at);
        for (; x < count; ++x)  // past an invalid entry, one by one
            entry(x, y, entries[x]);
    }

    void row_ends(unsigned) override { out_.add("\n"); }

    void attr(std::size_t present, std::size_t bits, std::uint64_t nonzero) override
    {
        // The cast makes the argument match %llu where std::uint64_t is another type, such as
        // unsigned long.
        out_.add(formatted("ATTR:  %zu entries of %zu bits, %llu not zero\n", present, bits,
                           static_cast<unsigned long long>(nonzero)));
    }

    void findings(const std::vector<std::string>& findings) override
    {
        out_.add(findings.empty() ? "findings:  none\n" : "findings:\n");
        for (const std::string& finding : findings)
            out_.add("  " + finding + "\n");
    }

private:
    // Both members are references, so the name and the output must outlive the printer; a
    // temporary string passed as the name would dangle.
    const std::string& name_;
    TextOut& out_;
};
}  // namespace

std::unique_ptr<DumpPrinter> make_text_printer(const std::string& name, TextOut& out)
{
    return std::make_unique<TextPrinter>(name, out);
}
