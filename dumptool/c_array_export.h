// tiledump --c-array: a consistent CEL, BGD or objects file as a C header that embeds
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

// An objects file that passed the reader header's check, likewise, with
// NAME_OBJECTS, NAME_MAP_WIDTH and NAME_MAP_HEIGHT.
int export_objects_c_array(const CArrayRequest& request, const std::string& bytes);

// A C identifier from a file name: its stem, every other character '_'
// (one for a run of them), never a leading digit, never a reserved name or
// a keyword of C or C++.
std::string c_name_of(const std::string& file_name);

// The macros' prefix of a C name: its letters in capitals (NAME_SIZE).
std::string c_macro_name(std::string name);

// True for a name that is an identifier in C and C++ alike, neither a
// keyword of either nor reserved (a double underscore, "_" and a capital).
bool is_usable_c_name(const std::string& name);
