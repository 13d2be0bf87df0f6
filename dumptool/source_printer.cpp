// Description lines and map bytes, as tilegen and mapgen read them back.
#include "dumptool/source_printer.h"

namespace {
class SourcePrinter : public DumpPrinter {
public:
    explicit SourcePrinter(std::string& source) : source_(source) {}

    void header(const DumpHeader&) override {}
    void record(unsigned index, const tw_cell& cell) override
    {
        source_ += formatted("%u=%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u\n", index, cell.u, cell.v, cell.clx, cell.cly,
                             cell.abe, cell.flag0, cell.flag1, cell.tpn, cell.abr, cell.tpf, cell.csn, cell.bno);
    }
    void row_begins(unsigned) override {}
    void entry(unsigned, unsigned, unsigned entry) override
    {
        source_ += static_cast<char>(tw_bgd_is_blank(entry) ? 255 : entry & 0xFF);
    }
    void row_ends(unsigned) override {}
    void attr(std::size_t, std::size_t, std::uint64_t) override {}
    void findings(const std::vector<std::string>&) override {}

private:
    std::string& source_;
};
}  // namespace

std::unique_ptr<DumpPrinter> make_source_printer(std::string& source)
{
    return std::make_unique<SourcePrinter>(source);
}
