// The project's types read once, each class flattened into its defaults.
#include "tiled/tiled_project.h"

#include "frame/quoted_text.h"
#include "tiled/json_bounded.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

namespace {
using nlohmann::json;

[[noreturn]] void fail(const std::string& file, const std::string& what) { throw TiledError(file, 0, what); }

std::string text_of(const json& value)
{
    // A string is taken as it stands, since dump() would put it in quotes; null becomes empty
    // text, and numbers, arrays and objects become their JSON text.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    return value.is_null() ? std::string() : value.dump();
}

// A missing key and a value that is not a string both give empty text, so callers cannot tell the
// two apart.
std::string string_member(const json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

struct Flattening {
    const json& types;  // the project's propertyTypes, by name
    std::unordered_map<std::string, const json*> by_name;
    const std::string& file;
    // Every class's flattened members and their text so far: a class nested
    // in many others is copied into each.
    std::size_t members = 0;
    std::size_t text = 0;
};

// Counts a flattened member, or refuses the project past what it may hold.
void count_member(Flattening& context, const TiledProperty& member)
{
    // The count runs over the whole project and is never reset between classes. A class of 100
    // plain members held once by each of 50 others adds 100 for itself and 101 in each holder,
    // 5150 in all.
    if (++context.members > kLargestProjectMembers)
        fail(context.file, "the classes flatten to more than " + std::to_string(kLargestProjectMembers) +
                               " members, each nested class's counted in every class that holds it");
    if (!property_text_fits(context.text, member))
        fail(context.file, property_text_past_limit("the classes' members"));
}

void flatten_class(Flattening& context, const json& type, const std::string& parent, int depth,
                   TiledProperties& defaults);

// Where each member name stands among a class's flattened defaults, in
// order, so that a value finds its member without a search of them all.
using MemberPlaces = std::unordered_map<std::string, std::vector<std::size_t>>;

// Places are pushed in rising order, so each list is sorted, which the binary search in lay_values
// relies on.
MemberPlaces member_places(const TiledProperties& defaults, std::size_t from)
{
    MemberPlaces places;
    for (std::size_t i = from; i < defaults.size(); ++i)
        places[defaults[i].name].push_back(i);
    return places;
}

// A member's value laid over its class's defaults: a class value names
// only the members it changes, each the first of its name at or after
// `from`.
void lay_values(Flattening& context, const json& values, const std::string& parent, TiledProperties& defaults,
                const MemberPlaces& places, std::size_t from)
{
    // A value that is no object names no members, so the defaults stay as they are.
    if (!values.is_object())
        return;
    for (const auto& [name, value] : values.items()) {
        const std::string path = member_path(parent, name);
        const auto found = places.find(path);
        if (found == places.end())
            continue;
        // Places before `from` belong to members outside the class being laid over. With a path at
        // places 3 and 9 and `from` 4, the search gives 9.
        const auto at = std::lower_bound(found->second.begin(), found->second.end(), from);
        if (at == found->second.end())
            continue;
        if (value.is_object()) {
            // A class's members follow its own entry in the list, so the search for them starts
            // one past it.
            lay_values(context, value, path, defaults, places, *at + 1);
        } else {
            // The member is counted again whole, with its name and types as well as the new value:
            // the text total only grows, even where a value is replaced.
            defaults[*at].value = text_of(value);
            if (!property_text_fits(context.text, defaults[*at]))
                fail(context.file, property_text_past_limit("the classes' members"));
        }
    }
}

void flatten_class(Flattening& context, const json& type, const std::string& parent, int depth,
                   TiledProperties& defaults)
{
    // The outermost class is at depth 1, so 16 levels pass and the 17th is refused. This is also
    // what ends the recursion when a class holds itself, directly or through others.
    if (depth > kDeepestClassMembers)
        fail(context.file, "the class " + in_quotes(string_member(type, "name")) + " nests classes more than " +
                               std::to_string(kDeepestClassMembers) + " deep (or itself)");
    const auto members = type.find("members");
    if (members == type.end() || !members->is_array())
        return;
    for (const json& member : *members) {
        // The nested calls append to the same list, so its size covers the outermost class with
        // everything flattened into it so far.
        if (defaults.size() >= kLargestClassMembers)
            fail(context.file, "the class " + in_quotes(string_member(type, "name")) + " has more than " +
                                   std::to_string(kLargestClassMembers) + " members, its classes' counted in");
        if (!member.is_object())
            fail(context.file,
                 "a member of the class " + in_quotes(string_member(type, "name")) + " that is not an object");
        TiledProperty property;
        property.name = member_path(parent, string_member(member, "name"));
        property.type = string_member(member, "type");
        property.property_type = string_member(member, "propertyType");
        const auto value = member.find("value");
        // A class member's entry keeps an empty value; what its JSON value says is laid over the
        // nested members further down.
        if (property.type != "class")
            property.value = value != member.end() ? text_of(*value) : std::string();
        count_member(context, property);
        if (property.type != "class") {
            defaults.push_back(std::move(property));
            continue;
        }
        // The path is copied and the nested class looked up before the property is moved into the
        // list, as both need its strings.
        const std::string path = property.name;
        const auto nested = context.by_name.find(property.property_type);
        defaults.push_back(std::move(property));
        if (nested == context.by_name.end())
            continue;
        // Taken after the class's own entry is pushed, so that it marks the first nested member.
        // The nested class is flattened in full before this member's value is laid over it, so the
        // value of the outer class wins over the defaults of the inner one.
        const std::size_t from = defaults.size();
        flatten_class(context, *nested->second, path, depth + 1, defaults);
        if (value != member.end())
            lay_values(context, *value, path, defaults, member_places(defaults, from), from);
    }
}

bool is_class(const json& type) { return string_member(type, "type") == "class"; }

ProjectEnum enum_of(const json& type)
{
    ProjectEnum read;
    const auto values = type.find("values");
    if (values != type.end() && values->is_array())
        for (const json& value : *values) {
            // The count goes up for a repeated text too, so it stays the number of listed values,
            // which the integer checks in enum_holds are bounded by.
            read.values.insert(text_of(value));
            ++read.count;
        }
    read.stored_as_int = string_member(type, "storageType") == "int";
    const auto flags = type.find("valuesAsFlags");
    read.values_as_flags = flags != type.end() && flags->is_boolean() && flags->get<bool>();
    return read;
}
}  // namespace

TiledProject read_tiled_project(std::string_view bytes, const std::string& file_name)
{
    json root;
    try {
        root = parse_bounded_json(bytes, {64}, file_name, "JSON nested more than 64 deep");
    } catch (const json::exception& error) {
        fail(file_name, "not well-formed JSON: " + std::string(error.what()));
    }
    if (!root.is_object())
        fail(file_name, "a JSON file that is no Tiled project (no object)");
    TiledProject project;
    const auto types = root.find("propertyTypes");
    if (types == root.end())
        return project;
    if (!types->is_array())
        fail(file_name, "\"propertyTypes\" is not an array");
    Flattening context{*types, {}, file_name, 0, 0};
    // A pass of its own, so that a class may nest one listed after it. The first type of a name is
    // kept, and the pointers lead into `root`, which must stay unchanged until flattening is done.
    for (const json& type : *types)
        if (type.is_object())
            context.by_name.emplace(string_member(type, "name"), &type);
    for (const json& type : *types) {
        if (!type.is_object())
            continue;
        const std::string name = string_member(type, "name");
        // The entry in `classes` is made even for a class without members. A type that gives no
        // kind is read as an enum, and one of any other kind is passed over.
        if (is_class(type))
            flatten_class(context, type, "", 1, project.classes[name].defaults);
        else if (string_member(type, "type").empty() || string_member(type, "type") == "enum")
            project.enums[name] = enum_of(type);
    }
    return project;
}

bool enum_holds(const ProjectEnum& type, const std::string& value)
{
    const auto listed = [&](const std::string& one) { return type.values.count(one) != 0; };
    if (type.stored_as_int) {
        unsigned long long number = 0;
        const auto read = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole text must be one unsigned number: empty text, a minus sign, trailing
        // characters or a number too large for the type all fail.
        if (value.empty() || read.ec != std::errc() || read.ptr != value.data() + value.size())
            return false;
        // Each value is one bit, so three values allow 0 to 7. A shift by 64 or more is undefined,
        // hence the test of the count first.
        if (type.values_as_flags)
            return type.count >= 64 || number < (1ull << type.count);
        // The number is a position in the list: three values allow 0 to 2.
        return number < type.count;
    }
    if (!type.values_as_flags)
        return listed(value);
    std::size_t at = 0;
    // Empty text passes as no flag set. For "a,b" the parts start at 0 and 2, and `at` then
    // becomes 4, past the size of 3. A trailing comma leaves an empty part, which must itself be
    // listed.
    while (at <= value.size() && !value.empty()) {
        const std::size_t end = std::min(value.find(',', at), value.size());
        if (!listed(value.substr(at, end - at)))
            return false;
        at = end + 1;
    }
    return true;
}

namespace {
// What the objects' properties may grow to as the project completes them.
struct PropertyBudget {
    std::size_t properties = 0;
    std::size_t most_properties = 0;
    std::size_t& text;  // the map's property_text
};

// The defaults of `class_name` (a path's prefix before each name) added
// where the object has no property of that name; false as soon as the
// budget is spent.
bool add_defaults(const ProjectClass& type, const std::string& prefix, TiledProperties& properties,
                  std::unordered_map<std::string, std::size_t>& at, PropertyBudget& budget)
{
    for (const TiledProperty& member : type.defaults) {
        const std::string name = member_path(prefix, member.name);
        const auto found = at.find(name);
        // The object's own value is kept and only its type is set; a custom type it wrote stays.
        if (found != at.end()) {
            // The project says the type; a JSON class value cannot.
            TiledProperty& own = properties[found->second];
            own.type = member.type;
            if (own.property_type.empty())
                own.property_type = member.property_type;
            continue;
        }
        TiledProperty added = member;
        added.name = name;
        // The property count is tested first and the text is not counted once it fails, which lets
        // apply_project tell the two refusals apart.
        if (++budget.properties > budget.most_properties || !property_text_fits(budget.text, added))
            return false;
        // The index is the size before the push, the place the new property is about to take.
        at.emplace(name, properties.size());
        properties.push_back(std::move(added));
    }
    return true;
}

bool complete_object(TiledObject& object, const TiledProject& project, PropertyBudget& budget)
{
    std::unordered_map<std::string, std::size_t> at;
    // With two properties of one name, emplace keeps the place of the first.
    for (std::size_t i = 0; i < object.properties.size(); ++i)
        at.emplace(object.properties[i].name, i);
    budget.properties += object.properties.size();
    if (budget.properties > budget.most_properties)
        return false;
    // This comes before the loop because it gives a type to properties written without one, and
    // the loop finds class-typed properties by that type.
    const auto own_class = project.classes.find(object.class_name);
    if (own_class != project.classes.end() && !add_defaults(own_class->second, "", object.properties, at, budget))
        return false;
    // Each class-typed property the object itself wrote; the members its
    // class gave are complete already.
    for (std::size_t i = 0; i < object.properties.size(); ++i) {
        if (object.properties[i].type != "class")
            continue;
        const auto type = project.classes.find(object.properties[i].property_type);
        const std::string prefix = object.properties[i].name;  // the vector grows below
        if (type != project.classes.end() && !add_defaults(type->second, prefix, object.properties, at, budget))
            return false;
    }
    return true;
}
}  // namespace

ProjectApplied apply_project(TiledMap& map, const TiledProject& project, std::size_t most_properties)
{
    // The text total carries on from what the map already counted, while the properties are
    // counted from 0, each object's own included. A refusal stops at once and leaves the objects
    // before it completed.
    PropertyBudget budget{0, most_properties, map.property_text};
    for (TiledObjectLayer& layer : map.object_layers)
        for (TiledObject& object : layer.objects)
            if (!complete_object(object, project, budget))
                return budget.properties > most_properties ? ProjectApplied::too_many_properties
                                                           : ProjectApplied::too_much_text;
    return ProjectApplied::applied;
}
