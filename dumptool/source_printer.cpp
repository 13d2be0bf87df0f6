// Description lines and map bytes, as tilegen and mapgen read them back.
#include "dumptool/source_printer.h"

namespace {
// Turns a dump's callbacks into source bytes, gathered in a TextOut that the caller owns and takes
// the result from. For a CEL file, each record call appends a text line; for a BGD map, entries
// become single bytes in the order they arrive. The callbacks for row bounds, ATTR values and
// findings add nothing, so map bytes follow each other without separators.
class SourcePrinter : public DumpPrinter {
public:
    explicit SourcePrinter(TextOut& source) : source_(source) {}

    // The whole source at once: a line of at most 60 bytes a record, a byte
    // an entry.
    void header(const DumpHeader& header) override
    {
        if (header.whole())
            source_.reserve(header.format == DumpFormat::cel ? 60 * std::size_t{tw_cel_count(header.bytes)}
                                                             : tw_bgd_positions(header.bytes));
    }
    void record(unsigned index, const tw_cell& cell) override
    {
        // 160 bytes hold even the widest values: ten digits of index, twelve separators with ten
        // digits each and the line end make 143.
        char* at = TextOut::put_decimal(source_.begin_write(160), index);
        const unsigned values[] = {cell.u,     cell.v,   cell.clx, cell.cly, cell.abe, cell.flag0,
                                   cell.flag1, cell.tpn, cell.abr, cell.tpf, cell.csn, cell.bno};
        // The first value follows '=', the later ones ',', so a line starts like 5=0,16,0.
        char separator = '=';
        for (unsigned value : values) {
            *at++ = separator;
            at = TextOut::put_decimal(at, value);
            separator = ',';
        }
        *at++ = '\n';
        source_.end_write(at);
    }
    void row_begins(unsigned) override {}
    void entry(unsigned, unsigned, unsigned entry) override
    {
        source_.add(static_cast<char>(tw_bgd_is_blank(entry) ? 255 : entry & 0xFF));
    }
    void row(unsigned, const unsigned* entries, unsigned count) override
    {
        // Room for the whole row is taken before the direct writes; each byte follows the same
        // rule as in entry().
        char* at = source_.begin_write(count);
        for (unsigned x = 0; x < count; ++x)
            at[x] = static_cast<char>(tw_bgd_is_blank(entries[x]) ? 255 : entries[x] & 0xFF);
        source_.end_write(at + count);
    }
    void row_ends(unsigned) override {}
    void attr(std::size_t, std::size_t, std::uint64_t) override {}
    void findings(const std::vector<std::string>&) override {}

private:
    // Not owned: it must outlive the printer.
    TextOut& source_;
};
}  // namespace

std::unique_ptr<DumpPrinter> make_source_printer(TextOut& source) { return std::make_unique<SourcePrinter>(source); }
