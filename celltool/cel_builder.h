// Builds a CEL file from a cell description file.
#pragma once

#include "celltool/cel_format.h"

#include <cstdint>
#include <string>

// Reads up to NumC description lines into a zeroed record table and writes
// the whole file: header, all records, and the ATTR block when att is set.
// Reports on the console how reading ended and any failure. The result is
// always 0, success or not.
std::uint8_t build_cel_file(const CelHeader& header, const std::string& description_name,
                            const std::string& output_name);
