// The description reader, the core of tilegen, on arbitrary bytes in memory,
// with NumC from the first two bytes: its records and messages, and the fast
// path held to the general rules on the same bytes.
#include "celltool/cel_description.h"
#include "celltool/cel_format.h"
#include "frame/header.h"
#include "fuzz_support.h"

#include <vector>

namespace {
// Out-of-range lines as they are read, then at most one loop-ending message.
void check_messages(std::string text, unsigned cells, DescriptionEnd end)
{
    unsigned out_of_range = 0;
    const std::string prefix = "Cell index ";
    const std::string suffix = " is out of range.\n";
    while (text.compare(0, prefix.size(), prefix) == 0) {
        const std::size_t at = text.find(suffix);
        require(at != std::string::npos, "an unfinished out-of-range message");
        text.erase(0, at + suffix.size());
        ++out_of_range;
    }
    require(out_of_range <= cells, "more out-of-range lines than cells");
    const char* expected = end == DescriptionEnd::premature_eof ? "Premature eof.\n"
                           : end == DescriptionEnd::done        ? "Done.\n"
                                                                : "";
    require(end != DescriptionEnd::read_error, "a read error from memory");
    require(text == expected, "the ending message does not match how reading ended");
}

// The bits that no field covers stay 0 in every record.
void check_records(const std::vector<std::uint8_t>& records)
{
    std::uint16_t covered[kCellRecordSize / 2] = {};
    for (const CellField& field : kCellValueFields)
        covered[field.word_offset / 2] = static_cast<std::uint16_t>(covered[field.word_offset / 2] | field.mask);
    for (std::size_t at = 0; at < records.size(); at += kCellRecordSize)
        for (std::size_t word = 0; word < kCellRecordSize / 2; ++word)
            require((get_le16(&records[at + 2 * word]) & ~covered[word]) == 0, "a bit that no field covers is set");
}

struct Reading {
    std::vector<std::uint8_t> records;
    std::string messages;
    DescriptionEnd end;
};

Reading read_with(const std::uint8_t* bytes, std::size_t size, std::uint16_t cells, PieceReading reading)
{
    Reading result;
    result.records.assign(std::size_t{cells} * kCellRecordSize, 0);
    ConsoleCapture console;
    ByteSource input = memory_source(bytes, size);
    result.end = read_description(input, result.records.data(), cells, reading);
    result.messages = console.text();
    return result;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Few cells mostly, so that inputs end early and late alike.
    const auto cells = static_cast<std::uint16_t>(1 + (data[0] | (data[1] & 0x03) << 8));
    const Reading fast = read_with(data + 2, size - 2, cells, PieceReading::fast_when_possible);
    const Reading general = read_with(data + 2, size - 2, cells, PieceReading::general_only);

    require(fast.records == general.records, "the fast path stored other records than the general rules");
    require(fast.messages == general.messages, "the fast path printed other messages than the general rules");
    require(fast.end == general.end, "the fast path ended otherwise than the general rules");
    check_messages(fast.messages, cells, fast.end);
    check_records(fast.records);
    return 0;
}
