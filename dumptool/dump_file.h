// The core of tiledump: a CEL or BGD file's bytes in, read once and in
// order, a listing (text or JSON) or the editable source that rebuilds it
// out. The format comes from the ID byte; decoding is the reader header's.
#pragma once

#include "frame/byte_source.h"
#include "frame/output_file.h"

#include <cstdio>
#include <string>

enum class DumpStatus {
    consistent = 0,    // as the tools write it
    inconsistent = 1,  // readable, with findings (or refused as a source)
    unreadable = 2,    // not a CEL or BGD file at all
};

struct DumpOutcome {
    DumpStatus status = DumpStatus::consistent;
    std::string problem;  // why a file is unreadable or cannot be rebuilt
    std::string command;  // for a source: the command that rebuilds the file
};

enum class ListingStyle { text, json };

// Lists the header fields, every record (CEL) or the map as a grid (BGD),
// the ATTR block and the findings.
DumpOutcome list_file(ByteSource& input, const std::string& name, ListingStyle style, std::FILE* out);

// Writes the description text (CEL) or raw map array (BGD) that rebuilds
// the file to `source`, and gives the tilegen or mapgen command that does
// it. A file that cannot round-trip is refused: nothing is committed then.
DumpOutcome write_source(ByteSource& input, const std::string& file_name, const std::string& source_name,
                         OutputFile& source);

// A word as a POSIX shell takes it back unchanged.
std::string shell_word(const std::string& word);
