// The editable source that rebuilds a file, kept whole in memory so that
// nothing is written for a file that cannot be rebuilt: a description text
// (CEL: one line for each record) or the raw map array (BGD: a byte for each
// entry, 255 for a blank).
#pragma once

#include "dumptool/dump_reader.h"
#include "dumptool/text_out.h"

#include <memory>
#include <string>

// Into `source`, a TextOut without a stream.
std::unique_ptr<DumpPrinter> make_source_printer(TextOut& source);
