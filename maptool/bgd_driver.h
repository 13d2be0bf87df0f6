// The driver of mapgen: its option table, texts, header lines and summary,
// given to the shared frame, which runs them; main.cpp holds `main`.
#pragma once

#include "frame/tool.h"

// Texts, options, defaults, printers and builder of mapgen.
const ToolDefinition& mapgen_definition();

// Runs mapgen and returns its exit status (0 to 255).
int run_mapgen(int argc, const char* const* argv);
