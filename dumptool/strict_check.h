// tiledump --check: the strict checks a game's build runs on its assets,
// each finding on standard output as FILE:LINE: WHAT (or FILE: WHAT, or
// FILE: (X, Y): WHAT), then one summary line. The status returned: 0 when
// there is no finding, 1 when there is one, 2 for a file that cannot be read.
#pragma once

#include "frame/byte_source.h"

#include <string>

struct CheckRequest {
    std::string file;          // for messages
    bool description = false;  // FILE is a cell description text, not a CEL or BGD file
    unsigned cells = 0;        // --count: the cells tilegen is to build; 0 for the text's lines
    std::string cel_file;      // --cells: the CEL file a BGD file's entries must lie within, or empty
    bool attr_zero = false;    // --attr-zero: every ATTR entry must be 0, for a build that needs none
    bool quiet = false;        // -q: nothing printed when there is no finding
};

int run_check(const CheckRequest& request, ByteSource& input);
