// How far a JSON text nests, and how long one member's array is, found in
// one pass that builds nothing: a bound is then kept before the document is
// built, in time linear in the text (a callback on the building parser
// scans the parent array again after each of its objects).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct JsonShape {
    bool well_formed = false;  // false: the building parse gives the reason
    std::size_t listed = 0;    // the entries of the top object's `listed_key` array
};

// Throws TiledError(file, 0, too_deep) at the first value nested deeper
// than `deepest` containers.
JsonShape json_shape(std::string_view bytes, int deepest, const std::string& file, const std::string& too_deep,
                     const char* listed_key = nullptr);
