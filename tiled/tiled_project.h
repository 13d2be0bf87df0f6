// A Tiled project file's custom types (its "propertyTypes"): the classes,
// whose members' defaults an object of the class takes where neither it
// nor its template sets them, and the enums, whose values a property of
// the type must be one of.
#pragma once

#include "tiled/tiled_map.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct ProjectClass {
    // The members, each a default: a member of a class type is marked (type
    // "class", its type's name) and its own members follow it, named by
    // their path ("spawn.x"), at most kDeepestClassMembers deep.
    TiledProperties defaults;
};

struct ProjectEnum {
    std::unordered_set<std::string> values;  // each found at once
    std::size_t count = 0;                   // the values listed, as the index or bits of one stored as int
    bool stored_as_int = false;              // the value is an index into `values` (a bit mask with flags)
    bool values_as_flags = false;            // the value is several, comma-separated (or bits)
};

struct TiledProject {
    std::map<std::string, ProjectClass> classes;
    std::map<std::string, ProjectEnum> enums;
};

// Throws TiledError naming `file_name`: a file that is no JSON, a class
// that nests itself or nests deeper than kDeepestClassMembers.
TiledProject read_tiled_project(std::string_view bytes, const std::string& file_name);

// Whether `value`, written with the enum's type, is one of its values (or,
// with flags, each of its parts is).
bool enum_holds(const ProjectEnum& type, const std::string& value);

// Each object's properties completed by the project: its class's defaults
// and those of every class-typed property, where missing, and each
// property's type as the project's class says it (a JSON map writes no
// type for a class value's members). Stops, part done, as soon as the
// objects hold more than `most_properties` in all, or more text than
// kLargestPropertyText (the map's property_text counted on).
enum class ProjectApplied { applied, too_many_properties, too_much_text };
ProjectApplied apply_project(TiledMap& map, const TiledProject& project, std::size_t most_properties);
