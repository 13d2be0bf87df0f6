// tiledump's listing: the header fields as labelled lines, every record with
// its twelve named fields or the map as a grid of hexadecimal indices, the
// ATTR block's summary, the findings.
#pragma once

#include "dumptool/dump_reader.h"
#include "dumptool/text_out.h"

#include <memory>
#include <string>

std::unique_ptr<DumpPrinter> make_text_printer(const std::string& name, TextOut& out);
