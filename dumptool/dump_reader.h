// The core of tiledump: one pass over a CEL or BGD file's bytes, in order,
// that tells a printer what it finds. The format comes from the ID byte;
// every field is decoded by the reader header. Each output (the listing,
// JSON, the source that rebuilds the file) is one DumpPrinter.
#pragma once

#include "frame/byte_source.h"
#include "frame/console.h"
#include "tilewright/tilewright.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class DumpStatus {
    consistent = 0,    // as the tools write it
    inconsistent = 1,  // readable, with findings (or refused as a source)
    unreadable = 2,    // not a CEL or BGD file at all, or a read failed
};

enum class DumpFormat { cel, bgd };

// The header as read: `size` is below TW_HEADER_SIZE for a truncated one,
// whose other bytes are 0.
struct DumpHeader {
    DumpFormat format = DumpFormat::cel;
    std::uint8_t bytes[TW_HEADER_SIZE] = {};
    std::size_t size = 0;
    bool whole() const { return size == TW_HEADER_SIZE; }
};

// What a pass tells, in file order: header, then the records (CEL) or the
// map row by row (BGD) as far as the file has them, then the ATTR block's
// summary when the data is whole and att is set, then the findings. A
// truncated header goes straight to the findings.
class DumpPrinter {
public:
    virtual ~DumpPrinter() = default;
    virtual void header(const DumpHeader& header) = 0;
    virtual void record(unsigned index, const tw_cell& cell) = 0;
    virtual void row_begins(unsigned y) = 0;
    virtual void entry(unsigned x, unsigned y, unsigned entry) = 0;
    // A whole row of entries at once, where the file has it; by default
    // each goes to entry(). An output that is mostly entries takes it whole.
    virtual void row(unsigned y, const unsigned* entries, unsigned count)
    {
        for (unsigned x = 0; x < count; ++x)
            entry(x, y, entries[x]);
    }
    virtual void row_ends(unsigned y) = 0;
    virtual void attr(std::size_t present, std::size_t bits, std::uint64_t nonzero) = 0;
    // Each ATTR entry, before the summary, to an output that wants them;
    // most need only the summary.
    virtual bool wants_attr_entries() const { return false; }
    virtual void attr_entry(std::size_t, unsigned) {}
    virtual void findings(const std::vector<std::string>& findings) = 0;
};

// Listens to nothing: for a pass that is run for its findings.
class SilentPrinter : public DumpPrinter {
public:
    void header(const DumpHeader&) override {}
    void record(unsigned, const tw_cell&) override {}
    void row_begins(unsigned) override {}
    void entry(unsigned, unsigned, unsigned) override {}
    void row_ends(unsigned) override {}
    void attr(std::size_t, std::size_t, std::uint64_t) override {}
    void findings(const std::vector<std::string>&) override {}
};

struct DumpOutcome {
    DumpStatus status = DumpStatus::consistent;
    std::string problem;                // why a file is unreadable
    std::vector<std::string> findings;  // what makes it inconsistent
    // ATTR entries that are not zero, and the first ("entry N"): data that a
    // map imported from Tiled holds (collision, flips), so no finding.
    std::uint64_t nonzero_attr_entries = 0;
    std::string first_nonzero_attr;
    DumpHeader header;
};

// Reads the whole input once, telling `printer` as it goes. An unreadable
// input (empty, a wrong ID, a read error before the header) tells it nothing.
DumpOutcome read_dump(ByteSource& input, DumpPrinter& printer);

// printf into a string that grows as needed, however long the text.
std::string formatted(const char* format, ...) FRAME_PRINTF_FORMAT(1, 2);
