// tiledump's listing and its JSON, from a file's bytes in memory: what each
// field, record, map row and finding reads as, and the status a pass gives.
// What the program adds around them (names, options, messages, outputs) is
// in tests/e2e/tiledump_test.cpp.
#include "dumptool/dump_reader.h"
#include "dumptool/json_printer.h"
#include "dumptool/text_out.h"
#include "dumptool/text_printer.h"
#include "support/same_bytes.h"
#include "support/test_text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Feeds small CEL and BGD files, built byte by byte, through read_dump() and compares the whole
// output with the expected text. Each row picks the text or the JSON printer; both write to a
// TextOut, which the test reads back once the pass is done. The helpers build the header part of
// an expected listing from its flags and counts, and the constants hold record lines and JSON that
// rows share or cut up. Several damaged files are made from kCel by cutting or inserting bytes, so
// a change to its bytes reaches many rows.
const std::string kCel = bytes({0x22, 3, 0, 0x40, 1, 0, 3, 4, 0x80, 0x40, 0x42, 0xF8, 1, 0, 0xC5, 0x26, 0});
const std::string kBgd = bytes({0x23, 0, 0, 0, 2, 1, 32, 32, 5, 0, 0xFF, 0xFF});

// The listing's first lines, for the files above and their kin.
std::string cel_head(const std::string& name, unsigned flags, unsigned cells)
{
    // Bit 14 of the flags is att and bit 15 atl: 0x4000 gives att 1 and atl 0. CellW and CellH are
    // fixed here, so a CEL row must keep the bytes 3, 4 at offsets 6 and 7. The height comes first
    // in the file, while the listing prints the width first.
    return name + formatted(": CEL file, 8-byte header\nID:  0x22\nVersion:  0x03\nflags:  0x%04X (att %u, atl %u)\n"
                            "NumC:  %u\nCellW:  4\nCellH:  3\n",
                            flags, (flags >> 14) & 1, flags >> 15, cells);
}
std::string bgd_head(unsigned flags, unsigned width, unsigned height)
{
    // Width and height appear twice, as header fields and in the map's heading. The name f and the
    // cells of 32 by 32 are fixed, so a row that uses this must keep both.
    return formatted("f: BGD file, 8-byte header\nID:  0x23\nVersion:  0x00\nflags:  0x%04X (att %u, atl %u)\n"
                     "MapW:  %u\nMapH:  %u\nCellW:  32\nCellH:  32\nmap (%u x %u, .. blank):\n",
                     flags, (flags >> 14) & 1, flags >> 15, width, height, width, height);
}
// The fields of kCel's one record, from its bytes 80 40 42 F8 01 00 C5 26. The word 0xF842 gives
// clx 2 from its low 6 bits, cly 481 from the next 9 and abe from bit 15. The word 0x26C5 gives
// tpn 5 from its low 5 bits, then abr 2, tpf 1, csn 3 and bno 1 going up.
const std::string kCelRecordLine =
    "record 0: u 128 v 64 clx 2 cly 481 abe 1 flag0 1 flag1 0 tpn 5 abr 2 tpf 1 csn 3 bno 1\n";
const std::string kZeroRecordLine =
    "record 0: u 0 v 0 clx 0 cly 0 abe 0 flag0 0 flag1 0 tpn 0 abr 0 tpf 0 csn 0 bno 0\n";
// What kBgd reads as in JSON: the entry 0xFFFF, a blank shown as .. in the text listing, is null
// here. The row json_name_not_utf8 swaps the file name by cutting out the character at index 10,
// so text added before the name would break that row.
const std::string kBgdJson = "{\"file\": \"f\", \"format\": \"BGD\", \"header\": {\"ID\": 35, \"Version\": 0, "
                             "\"flags\": 0, \"att\": 0, \"atl\": 0, \"MapW\": 2, \"MapH\": 1, \"CellW\": 32, "
                             "\"CellH\": 32}, \"map\": [[5, null]], \"findings\": []}\n";
// 601 characters that name f; past any fixed line buffer.
const std::string kLongPath = [] {
    std::string path;
    for (int i = 0; i < 300; ++i)
        path += "./";
    return path + "f";
}();

struct ListingCase {
    const char* name;
    // The header and the bytes present may disagree. In count_larger_than_the_file, 8 bytes pushed
    // in before kCel's record make 24, while 8 of header, 8 of record and 1 of ATTR come to 17.
    // The ATTR entry is then read from the old record's first byte, 0x80, and counts as not zero.
    std::string file;
    bool json;
    // Goes with the findings in the text: consistent where there are none, inconsistent where one
    // is listed.
    DumpStatus status;
    std::string text;
    std::string file_name = "f";
};

// GoogleTest finds this by its name when it prints a parameter; without it, a failure would show
// the raw bytes of the struct.
void PrintTo(const ListingCase& row, std::ostream* out) { *out << row.name; }

class Listing : public testing::TestWithParam<ListingCase> {};

TEST_P(Listing, ReadsAsItShould)
{
    const ListingCase& row = GetParam();
    // Declared before the printer, which writes to it, so it also outlives the printer.
    TextOut out(nullptr);
    const std::unique_ptr<DumpPrinter> printer =
        row.json ? make_json_printer(row.file_name, out) : make_text_printer(row.file_name, out);
    ByteSource input = memory_source(reinterpret_cast<const std::uint8_t*>(row.file.data()), row.file.size());
    const DumpOutcome outcome = read_dump(input, *printer);
    // Does not stop the test, so a wrong status and a wrong text are reported together.
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_TRUE(same_bytes(row.text, std::string(out.text())));
    if (row.json) {
        // Covers the expected text too: a row whose own JSON was malformed would still pass the
        // comparison above.
        EXPECT_TRUE(nlohmann::json::parse(out.text()).contains("findings"));  // throws, and fails, on no JSON
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, Listing,
    testing::Values(
        ListingCase{"consistent_cel", kCel, false, DumpStatus::consistent,
                    cel_head("f", 0x4000, 1) + kCelRecordLine + "ATTR:  1 entries of 8 bits, 0 not zero\nfindings:  none\n"},
        ListingCase{"consistent_bgd_grid", kBgd, false, DumpStatus::consistent, bgd_head(0, 2, 1) + "  05 ..\nfindings:  none\n"},
        ListingCase{"json", kBgd, true, DumpStatus::consistent, kBgdJson},
        ListingCase{"json_cel", kCel, true, DumpStatus::consistent,
                    "{\"file\": \"f\", \"format\": \"CEL\", \"header\": {\"ID\": 34, \"Version\": 3, \"flags\": 16384, "
                    "\"att\": 1, \"atl\": 0, \"NumC\": 1, \"CellH\": 3, \"CellW\": 4}, \"records\": [{\"u\": 128, "
                    "\"v\": 64, \"clx\": 2, \"cly\": 481, \"abe\": 1, \"flag0\": 1, \"flag1\": 0, \"tpn\": 5, \"abr\": 2, "
                    "\"tpf\": 1, \"csn\": 3, \"bno\": 1}], \"attr\": {\"entries\": 1, \"bits\": 8, \"nonzero\": 0}, "
                    "\"findings\": []}\n"},
        // A name that is no UTF-8 still gives JSON, each stray byte as its Latin-1 code point.
        ListingCase{"json_name_not_utf8", kBgd, true, DumpStatus::consistent,
                    kBgdJson.substr(0, 10) + "caf\\u00e9 \xC3\xA9\\u007f\\u0001" + kBgdJson.substr(11),
                    "caf\xE9 \xC3\xA9\x7F\x01"},
        ListingCase{"json_truncated_header", kCel.substr(0, 5), true, DumpStatus::inconsistent,
                    "{\"file\": \"f\", \"format\": \"CEL\", \"findings\": [\"a truncated header: 5 of 8 bytes\"]}\n"},
        ListingCase{"long_name_kept_whole", kCel, false, DumpStatus::consistent,
                    cel_head(kLongPath, 0x4000, 1) + kCelRecordLine + "ATTR:  1 entries of 8 bits, 0 not zero\nfindings:  none\n",
                    kLongPath},
        ListingCase{"long_name_truncated_header", kCel.substr(0, 5), false, DumpStatus::inconsistent,
                    kLongPath + ": CEL file\nfindings:\n  a truncated header: 5 of 8 bytes\n", kLongPath},
        ListingCase{"truncated_header", kCel.substr(0, 5), false, DumpStatus::inconsistent,
                    "f: CEL file\nfindings:\n  a truncated header: 5 of 8 bytes\n"},
        ListingCase{"count_larger_than_the_file", kCel.substr(0, 8) + bytes({1, 2, 3, 4, 5, 6, 7, 8}) + kCel.substr(8, 8),
                    false, DumpStatus::inconsistent, cel_head("f", 0x4000, 1) +
                    "record 0: u 1 v 2 clx 3 cly 16 abe 0 flag0 1 flag1 0 tpn 7 abr 0 tpf 0 csn 4 bno 0\n"
                    "ATTR:  1 entries of 8 bits, 1 not zero\nfindings:\n  the header calls for 17 bytes, the file has 24\n"
                    "  reserved record bits set in 1 records, the first in record 0\n"},
        ListingCase{"records_present_still_listed", bytes({0x22, 3, 0, 0, 3, 0, 3, 4, 9, 0, 0, 0, 0, 0, 0, 0}), false,
                    DumpStatus::inconsistent, cel_head("f", 0, 3) +
                    "record 0: u 9 v 0 clx 0 cly 0 abe 0 flag0 0 flag1 0 tpn 0 abr 0 tpf 0 csn 0 bno 0\n"
                    "findings:\n  the header calls for 32 bytes, the file has 16\n"},
        ListingCase{"reserved_record_bits", bytes({0x22, 3, 0, 0, 1, 0, 3, 4, 0, 0, 0, 0, 4, 0, 0, 0}), false,
                    DumpStatus::inconsistent, cel_head("f", 0, 1) + kZeroRecordLine +
                    "findings:\n  reserved record bits set in 1 records, the first in record 0\n"},
        ListingCase{"reserved_flags", bytes({0x23, 0, 1, 0, 0, 0, 32, 32}), false, DumpStatus::inconsistent,
                    bgd_head(1, 0, 0) + "findings:\n  reserved bits 0x0001 of the flags word set\n"},
        ListingCase{"entry_0x00FF", bytes({0x23, 0, 0, 0, 1, 1, 32, 32, 0xFF, 0}), false, DumpStatus::inconsistent,
                    bgd_head(0, 1, 1) + "  !00FF\nfindings:\n  1 entries from 255 to 0xFFFE, the first at (0, 0)\n"},
        // ATTR entries are data: counted, and no finding.
        ListingCase{"nonzero_attr", bytes({0x23, 0, 0, 0x40, 1, 1, 32, 32, 1, 0, 7}), false, DumpStatus::consistent,
                    bgd_head(0x4000, 1, 1) + "  01\nATTR:  1 entries of 8 bits, 1 not zero\nfindings:  none\n"},
        ListingCase{"nonzero_attr_json", bytes({0x23, 0, 0, 0x40, 1, 1, 32, 32, 1, 0, 7}), true, DumpStatus::consistent,
                    "{\"file\": \"f\", \"format\": \"BGD\", \"header\": {\"ID\": 35, \"Version\": 0, \"flags\": 16384, "
                    "\"att\": 1, \"atl\": 0, \"MapW\": 1, \"MapH\": 1, \"CellW\": 32, \"CellH\": 32}, \"map\": [[1]], "
                    "\"attr\": {\"entries\": 1, \"bits\": 8, \"nonzero\": 1}, \"findings\": []}\n"}),
    [](const testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });
// clang-format on
}  // namespace
