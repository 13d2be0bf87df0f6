/*
 * Prints through the console; a flags word of 0x4000, stored as bytes 00 40, gives Att 1 and Atl
 * 0.
 */
#include "frame/header.h"

#include "frame/console.h"

void print_common_header_lines(const HeaderBytes& header)
{
    console_print("ID:  0x%02X\n", header[kIdOffset]);
    console_print("Version:  0x%02X\n", header[kVersionOffset]);
    console_print("Att:  %u\n", has_attr_block(header) ? 1u : 0u);
    console_print("Atl:  %u\n", has_wide_attr_entries(header) ? 1u : 0u);
}
