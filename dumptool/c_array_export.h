// tiledump --c-array: a consistent CEL or BGD file as a C header that embeds
// its bytes (static const unsigned char NAME[], NAME_SIZE) with the header's
// fields as constants, valid C99 and C++, the same bytes for the same file.
// Messages on standard error; the status returned (0 written, 1 the file is
// not consistent, 2 a file that cannot be read or written).
#pragma once

#include "frame/byte_source.h"

#include <string>

struct CArrayRequest {
    std::string file;    // for messages, and the name when `name` is empty
    std::string output;  // the header
    std::string name;    // the C name, or empty
};

int export_c_array(const CArrayRequest& request, ByteSource& input);

// A C identifier from a file name: its stem, every other character '_',
// never a leading digit.
std::string c_name_of(const std::string& file_name);
