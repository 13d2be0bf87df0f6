// The last word of a Unix-style program (tiledump, mapimport) when memory is
// gone: such a program catches every exception, so std::terminate is reached
// only when even the exception of a failed allocation cannot be made.
#pragma once

// Makes std::terminate write "PROGRAM: out of memory" on standard error and
// end the process with status 2, the programs' status for a failure. Called
// once, from main; `program` must outlive the run.
void report_memory_exhaustion_as(const char* program);
