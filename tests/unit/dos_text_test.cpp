/*
 * Reads byte strings piece by piece with read_dos_piece and compares the pieces with a table. A
 * piece ends after a line feed, at 99 bytes or at the end of the input, and carriage returns are
 * dropped by a rule that depends on the byte before. The byte 0x1A ends the whole input when a
 * read begins with it, but elsewhere ends just that read, and the next goes on after it.
 */
#include "frame/dos_text.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Pieces = std::vector<std::string>;

Pieces read_all_pieces(const std::string& bytes)
{
    ByteSource input = memory_source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    Pieces pieces;
    // One buffer serves all the reads, so each piece is copied out before the next call.
    LinePiece piece;
    while (read_dos_piece(input, piece) == PieceRead::piece) {
        EXPECT_EQ(piece.bytes[piece.size], 0) << "the piece is not followed by a zero byte";
        // Built with the size, since a piece may contain zero bytes before the one that follows
        // it.
        pieces.emplace_back(reinterpret_cast<const char*>(piece.bytes), piece.size);
    }
    return pieces;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    // A carriage return is dropped and the byte after it kept, even another carriage return: of
    // five in a row before an "a", the second and fourth stay, giving "\r\ra".
    Pieces expected;
};

class DosLineReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(DosLineReader, SplitsIntoPieces) { EXPECT_EQ(read_all_pieces(GetParam().bytes), GetParam().expected); }

// A full piece: a line feed after these 99 bytes becomes a piece of its own. After 98 bytes "\r\n"
// still fits, because the dropped carriage return does not count.
const std::string k99(99, 'x');
const std::string k98(98, 'y');

// clang-format off
INSTANTIATE_TEST_SUITE_P(, DosLineReader,
    testing::Values(
        ReaderCase{"line_feeds_kept", "a\nb\n", {"a\n", "b\n"}},
        ReaderCase{"last_line_without_line_feed", "a\nb", {"a\n", "b"}},
        ReaderCase{"crlf_reads_as_lf", "a\r\nb\r\n", {"a\n", "b\n"}},
        ReaderCase{"second_cr_stays", "a\r\r\n", {"a\r\n"}},
        ReaderCase{"cr_before_text_dropped", "a\rb\n", {"ab\n"}},
        ReaderCase{"cr_at_end_of_file", "a\r", {"a"}},
        ReaderCase{"lone_cr", "\r", {}},
        ReaderCase{"empty_file", "", {}},
        ReaderCase{"ctrl_z_first_ends_input", "\x1A" "a\n", {}},
        ReaderCase{"ctrl_z_ends_the_read_where_it_stands", "ab\x1A" "cd\n", {"ab", "cd\n"}},
        ReaderCase{"ctrl_z_after_cr", "ab\r\x1A" "cd", {"ab", "cd"}},
        ReaderCase{"ctrl_z_after_line_feed_ends_input", "ab\n\x1A" "cd\n", {"ab\n"}},
        ReaderCase{"zero_byte_is_part_of_the_read", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
        ReaderCase{"99_characters_then_line_feed", k99 + "\n", {k99, "\n"}},
        ReaderCase{"98_characters_and_crlf_fit", k98 + "\r\n", {k98 + "\n"}},
        ReaderCase{"150_characters", std::string(150, 'z') + "\n", {std::string(99, 'z'), std::string(51, 'z') + "\n"}},
        ReaderCase{"dropped_crs_not_counted", repeated("\ra", 99) + "\n", {std::string(99, 'a'), "\n"}},
        ReaderCase{"crs_in_a_row_alternate", std::string(5, '\r') + "a", {"\r\ra"}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });
// clang-format on
}  // namespace
