// The command-line frame that every tool shares, and knows no tool: each
// passes its own texts, option table, defaults, printers and builder. The
// chief header of a tool's driver: what a driver uses, and nothing else.
#pragma once

#include "frame/console.h"
#include "frame/header.h"
#include "frame/scanner.h"
#include "frame/tool.h"
