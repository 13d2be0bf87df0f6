// The command-line frame shared by both tools. It knows no tool: each passes
// its own texts, option table, defaults, printers and builder. The drivers
// include this chief header; the frame's own units include what they use.
#pragma once

#include "frame/console.h"
#include "frame/dos_text.h"
#include "frame/header.h"
#include "frame/heap_block.h"
#include "frame/input_file.h"
#include "frame/key_wait.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/scanner.h"
#include "frame/tool.h"
#include "frame/unicode.h"
