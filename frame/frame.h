// The command-line frame shared by both tools. It knows no tool: each passes
// its own texts, option table, defaults, printers and builder.
#pragma once

#include "frame/attr_flags.h"
#include "frame/banner.h"
#include "frame/console.h"
#include "frame/decimal.h"
#include "frame/dos_text.h"
#include "frame/exit_status.h"
#include "frame/file_reports.h"
#include "frame/files.h"
#include "frame/header_bytes.h"
#include "frame/header_lines.h"
#include "frame/heap.h"
#include "frame/key_wait.h"
#include "frame/le_word.h"
#include "frame/scanner.h"
#include "frame/tool.h"
#include "frame/unicode.h"
#include "frame/view_mode.h"
