// View mode: a file's first bytes read over the in-memory header and shown.
#pragma once

#include "frame/header_bytes.h"

#include <optional>
#include <string>

using HeaderPrinter = void (*)(const HeaderBytes& header);

// Reads up to 8 bytes of the named file over `header` (a shorter file leaves
// the rest as it was), prints it and, with wait_after, waits for a key.
// Returns the exit status: 0, or kStatusAbort when the file cannot be opened
// or no name was given.
int view_header_file(const std::optional<std::string>& name, HeaderBytes& header, HeaderPrinter print_header,
                     bool wait_after);
