// tiledump --c-array of an objects file, for games that compile a level
// in: beside the bytes, one C struct per class (its members as typed
// fields after the object's own) and an array of each class's objects, in
// file order. Objects without a class are the class "object".
#pragma once

#include <string>
#include <vector>

// The structs and arrays, named NAME_CLASS and NAME_CLASS_objects (with
// NAME_CLASS_COUNT), or the reason they cannot be written in `refusal`
// (a class or member whose C name is no usable name, two that share one,
// one that is a macro of the header, `header_macros` or a class's COUNT,
// a member of two types, a number that is not finite).
std::string objects_c_structs(const std::string& bytes, const std::string& name,
                              const std::vector<std::string>& header_macros, std::string& refusal);
