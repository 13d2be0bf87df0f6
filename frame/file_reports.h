// The file failures both builders report, each as one message on the console.
#pragma once

#include "frame/files.h"

#include <string>

// "Error reading NAME." and the like, then "Aborting!".
void report_file_failure(const char* doing, const std::string& name);

// Closes the output; when that or any earlier write failed, reports
// "Error writing NAME." and returns false.
bool finish_output(FileHandle output, bool written, const std::string& name);
