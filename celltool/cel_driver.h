// The main routine of tilegen: its option table, texts, header lines and
// summary, run in the shared frame.
#pragma once

#include "frame/tool.h"

// Texts, options, defaults, printers and builder of tilegen.
const ToolDefinition& tilegen_definition();

// Runs tilegen and returns its exit status (0 to 255).
int run_tilegen(int argc, const char* const* argv);
