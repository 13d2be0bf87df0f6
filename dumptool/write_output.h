// What tiledump's exports share: the input read whole, a tileset file read,
// a map that cannot be shown refused, and whole texts written into new or
// replaced files through OutputFile (nothing is left of a failed write).
#pragma once

#include "dumptool/dump_reader.h"
#include "frame/byte_source.h"
#include "frame/unix_program.h"
#include "tiled/flip_bits.h"
#include "tiled/tiled_map.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// More than any CEL or BGD file: the largest the tools write is a CEL file of
// 655,358 bytes.
constexpr std::size_t kLargestDumpFile = std::size_t{1} << 20;

// The rest of `input` into `bytes`, up to `limit` bytes; false when the
// input failed (input.failed tells) or holds more.
bool read_whole_input(ByteSource& input, std::size_t limit, std::string& bytes);

// 0 when written; otherwise 2, after "tiledump: cannot create NAME: WHY" or
// "tiledump: cannot write NAME: WHY" on standard error.
int write_output_text(const std::string& name, std::string_view text, bool standard_output = false);

// Several outputs of one run: every one is made and written before any is
// put in place, so that a failure leaves all of them as they were.
struct OutputText {
    std::string name;
    std::string_view text;
    bool standard_output = false;  // written there, `name` only told
};
int write_output_texts(const std::vector<OutputText>& outputs);

// 0 when `outcome` is a whole file without findings; otherwise, after a
// message naming `file`, 2 for an unreadable file and `unshown` for one
// with findings.
int refuse_unshowable_file(const std::string& file, const DumpOutcome& outcome, int unshown);

// The same for a BGD map alone: a CEL file is refused too, with status 2
// (`cel_refusal` says what the export takes).
// Why --flip-bits (off when not given) cannot read the
// flips of a map, for --png and --tiled: it has no ATTR entries, or they are
// 8 bits and a flip's bit is past them. Empty when it can.
std::string flip_bits_refusal(const DumpHeader& header, bool has_attr, const FlipBits& flip_bits);

int refuse_unshowable_map(const std::string& file, const DumpOutcome& outcome, const std::string& cel_refusal,
                          int unshown);
