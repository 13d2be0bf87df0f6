// The file failures both builders report, each as one message on the console.
#pragma once

#include "frame/files.h"

#include <string>

// "Error reading NAME." and the like, then "Aborting!".
void report_file_failure(const char* doing, const std::string& name);

// Puts the output in place; when that or any write failed, reports
// "Error writing NAME." and returns false (the old file is then as it was).
bool finish_output(OutputFile& output, const std::string& name);
