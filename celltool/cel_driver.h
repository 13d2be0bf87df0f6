// The driver of tilegen: its option table, texts, header lines and summary,
// given to the shared frame, which runs them; main.cpp holds `main`.
#pragma once

#include "frame/tool.h"

// Texts, options, defaults, printers and builder of tilegen.
const ToolDefinition& tilegen_definition();

// Runs tilegen and returns its exit status (0 to 255).
int run_tilegen(int argc, const char* const* argv);
