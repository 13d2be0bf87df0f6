// tiledump's listing as one JSON object (keys in tiledump(1)): "file",
// "format", "header", "records" (CEL) or "map" (BGD, rows of cell indices,
// null for a blank), "attr" and "findings".
#pragma once

#include "dumptool/dump_reader.h"
#include "dumptool/text_out.h"

#include <memory>
#include <string>

std::unique_ptr<DumpPrinter> make_json_printer(const std::string& name, TextOut& out);

// A JSON string of 8-bit text: valid UTF-8 as it is, every other byte as
// \u00XX, the code point of its Latin-1 reading, so nothing is lost.
std::string json_string(const std::string& text);
