// The listing, line by line.
#include "dumptool/text_printer.h"

namespace {
class TextPrinter : public DumpPrinter {
public:
    TextPrinter(const std::string& name, TextOut& out) : name_(name), out_(out) {}

    void header(const DumpHeader& header) override
    {
        const bool cel = header.format == DumpFormat::cel;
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

    void record(unsigned index, const tw_cell& cell) override
    {
        out_.add(formatted("record %u: u %u v %u clx %u cly %u abe %u flag0 %u flag1 %u tpn %u abr %u tpf %u csn %u "
                           "bno %u\n",
                           index, cell.u, cell.v, cell.clx, cell.cly, cell.abe, cell.flag0, cell.flag1, cell.tpn,
                           cell.abr, cell.tpf, cell.csn, cell.bno));
    }

    void row_begins(unsigned) override { out_.add(" "); }

    void entry(unsigned, unsigned, unsigned entry) override
    {
        if (tw_bgd_is_blank(entry))
            out_.add(" ..");
        else
            out_.add(tw_bgd_entry_valid(entry) ? formatted(" %02X", entry) : formatted(" !%04X", entry));
    }

    void row_ends(unsigned) override { out_.add("\n"); }

    void attr(std::size_t present, std::size_t bits, std::uint64_t nonzero) override
    {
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
    const std::string& name_;
    TextOut& out_;
};
}  // namespace

std::unique_ptr<DumpPrinter> make_text_printer(const std::string& name, TextOut& out)
{
    return std::make_unique<TextPrinter>(name, out);
}
