// The header lines both tools start a header printout with: a label, a colon,
// two blanks and the value.
#pragma once

#include "frame/header_bytes.h"

// ID and Version (bytes 0 and 1, in hexadecimal), then the att and atl bits.
void print_common_header_lines(const HeaderBytes& header);
