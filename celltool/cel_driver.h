// The main routine of tilegen: its option table, texts, header lines and
// summary, run in the shared frame.
#pragma once

#include "frame/tool.h"

#include "celltool/cel_format.h"

// The header lines of view mode, with the cell count labelled "Total".
void print_cel_view_header(const CelHeader& header);

// Texts, options, defaults, printers and builder of tilegen.
const ToolDefinition& tilegen_definition();

// Runs tilegen and returns its exit status (0 to 255).
int run_tilegen(int argc, const char* const* argv);
