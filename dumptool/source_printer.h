// The editable source that rebuilds a file, kept whole in memory so that
// nothing is written for a file that cannot be rebuilt: a description text
// (CEL: one line for each record) or the raw map array (BGD: a byte for each
// entry, 255 for a blank).
#pragma once

#include "dumptool/dump_reader.h"

#include <memory>
#include <string>

std::unique_ptr<DumpPrinter> make_source_printer(std::string& source);
