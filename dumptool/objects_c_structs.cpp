// The classes gathered in one pass, each member typed by its first object;
// the text written in a second.
#include "dumptool/objects_c_structs.h"

#include "dumptool/c_array_export.h"
#include "dumptool/objects_dump.h"
#include "frame/quoted_text.h"
#include "tiled/tiled_map.h"
#include "tilewright/tilewright.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {
// Writes the objects of a checked objects file as C source: for each class a count macro, a struct
// and a constant array of its objects. gather first sorts objects into classes and settles the
// type of each property, then check_names makes sure the resulting C names can stand together, and
// only then is text written, object by object. The order of a class's members fixes both the
// struct's fields and the values in each initialiser, so the two must change together. Every step
// reports failure through the shared `refusal` string, which stays empty on success.
const char* const kCTypes[TW_PROPERTY_TYPE_COUNT] = {"const char*",   "long long",   "double",       "int",
                                                     "unsigned long", "const char*", "unsigned long"};

// The fields every struct starts with: the object's own.
const char* const kOwnFields[] = {"id", "name", "x", "y", "width", "height", "rotation", "cell", "flags"};

// One property of a class, made a struct field. Its place in Class::members is also its place in
// the struct and in every initialiser.
struct Member {
    std::string property;  // as the file names it
    std::string field;     // its C name
    // Set by the first object that has the property; it picks the C type from kCTypes.
    unsigned type = 0;
};

// Classes and their members stand in the order they first appear in the file, which keeps the
// output the same from run to run.
struct Class {
    std::string name;   // as the file names it ("" for none)
    std::string field;  // its C name
    std::vector<Member> members;
    // From the property's name in the file to its index in `members`. Keyed by that name and not
    // the C name, so two properties that come out as one C field stay apart until check_names can
    // name both.
    std::map<std::string, std::size_t> member_at;
    std::vector<std::size_t> objects;  // indexes into the file
};

// A name made a C identifier's part: every character but a letter, a digit
// and '_' made '_', no "__".
std::string c_part(const std::string& text)
{
    // The result may be empty or start with a digit, as with "2nd"; check_names refuses a property
    // whose field comes out so. A run of replaced characters becomes one underscore: "door - key"
    // gives door_key.
    std::string part;
    for (char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const char made = kept ? c : '_';
        if (!(made == '_' && !part.empty() && part.back() == '_'))
            part += made;
    }
    return part;
}

// A C string literal: printable ASCII as it is (but for what C gives a
// meaning: quote, backslash, '?' of a trigraph, and '*', so that a literal
// in a comment never ends it), every other byte in octal.
std::string c_literal(const tw_string& string)
{
    // Goes by the length and not a closing zero, so a zero byte inside the text is kept, as \000.
    std::string literal = "\"";
    for (std::size_t i = 0; i < string.length; ++i) {
        const auto byte = static_cast<unsigned char>(string.text[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?' && byte != '*') {
            literal += static_cast<char>(byte);
        } else {
            char octal[8];
            // Always three digits, the most an octal escape takes, so a digit that follows in the
            // text stays apart: byte 1 and then "7" give \0017.
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            literal += octal;
        }
    }
    return literal + "\"";
}

// Gives false for an infinity or a NaN, which have no C literal, and leaves `text` as it was.
bool c_number(double value, std::string& text)
{
    if (!std::isfinite(value))
        return false;
    text = real_text(value);
    // Without a point or an exponent C would read the number as an integer, so "3" becomes "3.0".
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return true;
}

// Walks the objects in file order and stops at the first property whose type differs from an
// earlier object's. The data must already have passed the reader header's check, as what the tw_
// calls return is not looked at.
bool gather(const std::uint8_t* data, std::size_t size, const std::string& name, std::vector<Class>& classes,
            std::string& refusal)
{
    std::map<std::string, std::size_t> class_at;
    for (std::size_t i = 0; i < tw_objects_count(data); ++i) {
        tw_object object;
        tw_object_at(data, size, i, &object);
        const std::string class_name = objects_text(object.class_name);
        // The index offered is the one a new class would get. For a name already known emplace
        // keeps the old index, and `fresh` is false.
        auto [at, fresh] = class_at.emplace(class_name, classes.size());
        if (fresh) {
            classes.emplace_back();
            classes.back().name = class_name;
            // With the name "level", the class "Door" becomes level_Door and objects without a
            // class level_object. A class really called "object" meets the latter, and check_names
            // refuses the pair.
            classes.back().field = name + "_" + (class_name.empty() ? "object" : c_part(class_name));
        }
        // Taken only after the new class is in place, since growing the vector would leave an
        // earlier reference dangling.
        Class& one = classes[at->second];
        one.objects.push_back(i);
        for (std::size_t p = 0; p < object.property_count; ++p) {
            tw_property property;
            tw_object_property(data, size, &object, p, &property);
            const std::string property_name = objects_text(property.name);
            const auto [member, added] = one.member_at.emplace(property_name, one.members.size());
            if (added) {
                one.members.push_back({property_name, c_part(property_name), property.type});
            } else if (one.members[member->second].type != property.type) {
                // A struct field has one type for all objects, so a property that is a whole
                // number here and text there cannot be written.
                refusal = "the property " + in_quotes(property_name) + " of the class " + in_quotes(class_name) +
                          " is " + tw_property_type_name(one.members[member->second].type) + " in one object and " +
                          tw_property_type_name(property.type) + " in the object " + std::to_string(object.id);
                return false;
            }
        }
    }
    return true;
}

// Names that a game's own headers define as macros where the header is
// included: the reader header's (TW_, tw_) and the C library's that a
// level's code is likely to hold.
bool is_library_macro(const std::string& name)
{
    static const char* const kLibraryMacros[] = {
        "NULL",     "EOF",  "BUFSIZ", "FILENAME_MAX", "errno",    "assert",   "stdin",        "stdout",      "stderr",
        "offsetof", "true", "false",  "SEEK_SET",     "SEEK_CUR", "SEEK_END", "EXIT_SUCCESS", "EXIT_FAILURE"};
    // Whole prefixes are refused, so the reader header's macros need no list here.
    if (name.compare(0, 3, "TW_") == 0 || name.compare(0, 3, "tw_") == 0)
        return true;
    for (const char* macro : kLibraryMacros)
        if (name == macro)
            return true;
    return false;
}

// Every class's C name usable and its own, every member's within its
// struct (the object's own fields among them), and none of them a macro
// the header defines (`macros`), which would stand in for it: a field
// named as NAME_H, defined empty, would be dropped without a word.
bool check_names(const std::vector<Class>& classes, const std::set<std::string>& macros, std::string& refusal)
{
    // Gives true for a clash and fills in `refusal` as it does so, so callers only have to return
    // false.
    const auto is_macro = [&](const std::string& c_name, const std::string& what) {
        const bool own = macros.count(c_name) != 0;
        if (!own && !is_library_macro(c_name))
            return false;
        refusal = what + " would be the C name " + c_name + ", which " +
                  (own ? "the header defines as a macro" : "the reader header or the C library may define as a macro");
        return true;
    };
    // Keyed by the name in capitals, because each class also defines a _COUNT macro: "Door" and
    // "door" make different structs but the same LEVEL_DOOR_COUNT.
    std::map<std::string, const Class*> taken;
    for (const Class& one : classes) {
        if (is_macro(one.field, "the class " + in_quotes(one.name)) ||
            is_macro(one.field + "_objects", "the class " + in_quotes(one.name)))
            return false;
        if (!is_usable_c_name(one.field) || !is_usable_c_name(one.field + "_objects")) {
            refusal = "the class " + in_quotes(one.name) + " would be the C name " + in_quotes(one.field) +
                      ", which is no usable name";
            return false;
        }
        // NAME_COUNT too must be its own.
        if (const auto [at, fresh] = taken.emplace(c_macro_name(one.field), &one); !fresh) {
            refusal = "the classes " + in_quotes(at->second->name) + " and " + in_quotes(one.name) +
                      " would both be the C struct " + one.field;
            return false;
        }
        // Made anew for each class, as a field name has to be unique only within its struct. Case
        // counts here: "hp" and "HP" can stand side by side.
        std::map<std::string, std::string> fields;
        // Entered before the properties, so that a property called "x" is refused as a second x.
        for (const char* own : kOwnFields)
            fields.emplace(own, std::string("the object's own ") + own);
        for (const Member& member : one.members) {
            if (!is_usable_c_name(member.field)) {
                refusal = "the property " + in_quotes(member.property) + " of the class " + in_quotes(one.name) +
                          " would be the C field " + in_quotes(member.field) + ", which is no usable name";
                return false;
            }
            if (is_macro(member.field,
                         "the property " + in_quotes(member.property) + " of the class " + in_quotes(one.name)))
                return false;
            if (const auto [at, fresh] = fields.emplace(member.field, "the property " + in_quotes(member.property));
                !fresh) {
                refusal = "the property " + in_quotes(member.property) + " of the class " + in_quotes(one.name) +
                          " and " + at->second + " would both be the C field " + member.field;
                return false;
            }
        }
    }
    return true;
}

// Writes one initialiser. `type` is the class's type for the member, which gather has made sure is
// also the property's own.
std::string value_of(const tw_property* property, unsigned type, std::string& refusal)
{
    // The object lacks this property, but its place must still be filled, or the values after it
    // would move to the wrong fields.
    if (!property)
        return type == TW_PROPERTY_STRING || type == TW_PROPERTY_FILE ? "\"\"" : "0";
    std::string text;
    switch (type) {
    case TW_PROPERTY_STRING:
    case TW_PROPERTY_FILE: return c_literal(property->string);
    case TW_PROPERTY_FLOAT:
        if (!c_number(property->number, text))
            refusal = "the property " + in_quotes(objects_text(property->name)) + " is a number that is not finite";
        return text;
    // In C the minus is an operator applied to 9223372036854775808, one more than the largest long
    // long, so the value is written as a subtraction.
    case TW_PROPERTY_INT:
        // The smallest long long has no literal of its own.
        return property->integer == INT64_MIN ? "(-9223372036854775807LL - 1)"
                                              : std::to_string(property->integer) + "LL";
    case TW_PROPERTY_BOOL: return property->integer ? "1" : "0";
    // The remaining types are written as 32-bit unsigned values, which any unsigned long can hold:
    // -1 comes out as 4294967295u.
    default: return std::to_string(static_cast<std::uint64_t>(property->integer) & 0xFFFFFFFFu) + "u";
    }
}

// Writes one object's initialiser in the order of the struct's fields: its own fields first, then
// the class's members. A number that is not finite sets `refusal`, but the line is still finished;
// the caller has to look.
std::string object_line(const std::uint8_t* data, std::size_t size, const Class& one, std::size_t index,
                        std::string& refusal)
{
    tw_object object;
    tw_object_at(data, size, index, &object);
    std::string line = "    {" + std::to_string(object.id) + "u, " + c_literal(object.name);
    for (const double number : {object.x, object.y, object.width, object.height, object.rotation}) {
        std::string text;
        if (!c_number(number, text))
            refusal = "the object " + std::to_string(object.id) + " has a number that is not finite";
        line += ", " + text;
    }
    line += ", " + std::to_string(object.cell) + "u, " + std::to_string(object.flags) + "u";
    std::vector<const tw_property*> found(one.members.size(), nullptr);
    // Sized once and never grown, because `found` keeps pointers to its elements.
    std::vector<tw_property> properties(object.property_count);
    for (std::size_t p = 0; p < object.property_count; ++p) {
        tw_object_property(data, size, &object, p, &properties[p]);
        // at() finds every name, since gather went over the same objects. Should a name occur
        // twice in one object, the later value stands.
        found[one.member_at.at(objects_text(properties[p].name))] = &properties[p];
    }
    // Goes by the class's members, not the object's own order. With members hp and speed, an
    // object that has only speed 2 ends in "0, 2.0".
    for (std::size_t m = 0; m < one.members.size(); ++m)
        line += ", " + value_of(found[m], one.members[m].type, refusal);
    return line + "}";
}
}  // namespace

std::string objects_c_structs(const std::string& bytes, const std::string& name,
                              const std::vector<std::string>& header_macros, std::string& refusal)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::vector<Class> classes;
    if (!gather(data, bytes.size(), name, classes, refusal))
        return std::string();
    std::set<std::string> macros(header_macros.begin(), header_macros.end());
    // Every class's count macro must be in the set before any name is checked, as a field of one
    // class could match the macro of another.
    for (const Class& one : classes)
        macros.insert(c_macro_name(one.field) + "_COUNT");
    if (!check_names(classes, macros, refusal))
        return std::string();
    std::string text;
    for (const Class& one : classes) {
        const std::string macro = c_macro_name(one.field);
        // The quotes tell a class called "none" from objects without a class, which show a bare
        // none.
        const std::string shown =
            one.name.empty() ? std::string("none") : c_literal({one.name.c_str(), one.name.size()});
        text += "\n/* The objects of the class " + shown + ". */\n";
        // At least 1, because gather makes a class only when it meets an object of it, so the
        // array is never empty.
        text += "#define " + macro + "_COUNT " + std::to_string(one.objects.size()) + "u\n";
        // These fields must keep the order in which object_line writes its values, as the
        // initialisers go by position.
        text += "struct " + one.field +
                " {\n    unsigned long id;\n    const char* name;\n"
                "    double x, y, width, height, rotation;\n    unsigned cell, flags;\n";
        for (const Member& member : one.members)
            text += "    " + std::string(kCTypes[member.type]) + " " + member.field + ";\n";
        text += "};\nstatic const struct " + one.field + " " + one.field + "_objects[" + macro + "_COUNT] = {\n";
        for (std::size_t i = 0; i < one.objects.size(); ++i) {
            text += object_line(data, bytes.size(), one, one.objects[i], refusal);
            text += i + 1 < one.objects.size() ? ",\n" : "\n";
        }
        text += "};\n";
        // Looked at once per class, after all its lines; the text so far is dropped, so a refused
        // file yields no partial output.
        if (!refusal.empty())
            return std::string();
    }
    return text;
}
