// A map's objects into an objects file, on maps in memory: TMX and TMJ
// alike, placed with their layers' and groups' offsets and an infinite
// map's crop, templates and the project's classes laid under them, tile
// objects numbered as the tiles are, and each refusal.
#include "importtool/objects_import.h"
#include "tiled/map_reader.h"
#include "tiled/object_templates.h"
#include "tiled/tiled_project.h"
#include "tilewright/tilewright.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, std::string>;

// A loader that finds a source among `files` by its exact path and otherwise fails with a reason.
// That reason ends up in the refusal's text, as AMissingTemplateIsToldWithTheObject expects.
TilesetLoader loader_of(const Files& files)
{
    // The map is captured by value, so the loader stays valid after the caller's `files` is gone.
    return [files](const std::string& source, std::string& bytes, std::string& why) {
        const auto found = files.find(source);
        if (found == files.end()) {
            why = "No such file or directory";
            return false;
        }
        bytes = found->second;
        return true;
    };
}

// Four tiles in two columns. With firstgid 1 they are the gids 1 to 4, so the gid 3 is tile 2 and
// the gid 9 belongs to no tileset.
const char* const kTileset = R"(<tileset name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2">
 <image source="t.png" width="32" height="32"/></tileset>)";

// A TMX map of 4 x 3 tiles of 16 pixels, which is 64 x 48 pixels, with `objects` placed after the
// one tile layer. `objects` is raw XML, so a test can give it object layers, groups or nothing.
std::string tmx_map(const std::string& objects, const std::string& attributes = "")
{
    // The opening literal ends in a space, so that attributes can follow the last one directly.
    return R"(<map orientation="orthogonal" width="4" height="3" tilewidth="16" tileheight="16" )" + attributes +
           R"(><tileset firstgid="1" source="t.tsx"/>
 <layer name="ground" width="4" height="3"><data encoding="csv">1,1,1,1,1,1,1,1,1,1,1,1</data></layer>
)" + objects +
           "</map>";
}

// What one import gives: the objects file's bytes, and the cell list that import_objects fills
// when the options ask for one.
struct Imported {
    Bytes file;
    std::vector<ListedCell> cells;
};

// Takes a map's text through the whole path: read, lay the templates under its objects, apply the
// project, import, then check the bytes. Nothing is caught here, so a TiledError from the early
// steps or a MapRefused from the import reaches the test that expects it.
Imported imported(const std::string& map_text, const Files& more = {}, const TiledProject* project = nullptr,
                  ObjectsRequest request = {}, ImportOptions options = {})
{
    // emplace leaves an entry that is already there, so a test can bring a t.tsx of its own in
    // `more`.
    Files files = more;
    files.emplace("t.tsx", kTileset);
    TiledMap map = read_tiled_map(map_text, "m.tmx", loader_of(files));
    // Templates come before the project: an object may get its class from its template, and the
    // class's defaults can be found only once that is known.
    resolve_templates(map, "m.tmx", loader_of(files));
    if (project) {
        EXPECT_EQ(apply_project(map, *project, TW_MOST_PROPERTIES), ProjectApplied::applied);
    }
    // A size left at 0 becomes the map's own 4 x 3 tiles, so a test sets just the parts of the
    // request it is about.
    request.width = request.width ? request.width : 4;
    request.height = request.height ? request.height : 3;
    request.project = project;
    Imported result;
    result.file = import_objects(map, request, options, result.cells);
    // Every import that succeeds is checked as a well-formed file here, so the tests below look at
    // values alone.
    EXPECT_EQ(tw_objects_check(result.file.data(), result.file.size()), TW_OK);
    return result;
}

// Reads the object at `index`, counted in the file's order and not by id. It returns a value, so
// it can use EXPECT but not ASSERT; after a failed read the test goes on with the object as it
// stands, zeroed at the start.
tw_object object_at(const Bytes& file, std::size_t index)
{
    tw_object object{};
    EXPECT_TRUE(tw_object_at(file.data(), file.size(), index, &object)) << index;
    return object;
}

// Copies by the stored length, so the string needs no terminating null.
std::string text(const tw_string& string) { return std::string(string.text, string.length); }

// Each property of an object as "name type value".
std::vector<std::string> properties_of(const Bytes& file, const tw_object& object)
{
    // The type is written as its number, so a value kept under the wrong type shows as a
    // difference. As the expectations below have it: 0 string, 1 int, 2 float, 3 bool, 4 color, 5
    // file, 6 object.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < object.property_count; ++i) {
        tw_property property{};
        EXPECT_TRUE(tw_object_property(file.data(), file.size(), &object, i, &property));
        // Strings and files are read from `string` and floats from `number`; the other types share
        // `integer`. std::to_string gives a float six decimals, so 0.5 becomes "0.500000", and the
        // colour #ff102030 becomes 0xff102030 in decimal, 4279246896.
        const std::string value = property.type == TW_PROPERTY_STRING || property.type == TW_PROPERTY_FILE
                                      ? text(property.string)
                                  : property.type == TW_PROPERTY_FLOAT ? std::to_string(property.number)
                                                                       : std::to_string(property.integer);
        lines.push_back(text(property.name) + " " + std::to_string(property.type) + " " + value);
    }
    return lines;
}

// One object of each shape, and on the first a property of each type. The group's offset (4, 2)
// and the layer's (1, -1) add up to (5, 1). The last gid, 2147483651, is 2^31 + 3: the gid 3 with
// Tiled's bit for a horizontal flip.
const char* const kEveryShapeTmx = R"(<group name="town" offsetx="4" offsety="2">
 <objectgroup name="actors" offsetx="1" offsety="-1">
  <object id="1" name="box" type="Trigger" x="8" y="24" width="16" height="8" rotation="45" visible="0">
   <properties>
    <property name="s" value="hi"/><property name="i" type="int" value="-3"/>
    <property name="f" type="float" value="0.5"/><property name="b" type="bool" value="true"/>
    <property name="c" type="color" value="#ff102030"/><property name="p" type="file" value="a.png"/>
    <property name="o" type="object" value="3"/>
    <property name="door" type="class" propertytype="Door"><properties>
     <property name="target" type="object" value="2"/></properties></property>
   </properties>
  </object>
  <object id="2" x="1" y="2" width="10" height="10"><ellipse/></object>
  <object id="3" x="1" y="2"><point/></object>
  <object id="4" x="1" y="2"><polygon points="0,0 8,0 4,-6.5"/></object>
  <object id="5" x="1" y="2"><polyline points="0,0 8,3"/></object>
  <object id="6" x="1" y="2" width="40" height="12"><text wrap="1">Hello</text></object>
  <object id="7" gid="2147483651" x="32" y="48" width="16" height="16"/>
 </objectgroup>
</group>)";

// The same map as JSON, kept in step with the TMX above value by value, because
// TmjGivesTheBytesOfTmx compares the two files byte for byte. One thing differs: the class value
// {"target": 2} cannot say that its member is an object.
const char* const kEveryShapeTmj = R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 3,
 "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 1, "source": "t.tsx"}],
 "layers": [{"type": "tilelayer", "name": "ground", "width": 4, "height": 3, "data": [1,1,1,1,1,1,1,1,1,1,1,1]},
  {"type": "group", "name": "town", "offsetx": 4, "offsety": 2, "layers": [
   {"type": "objectgroup", "name": "actors", "offsetx": 1, "offsety": -1, "objects": [
    {"id": 1, "name": "box", "type": "Trigger", "x": 8, "y": 24, "width": 16, "height": 8, "rotation": 45,
     "visible": false, "properties": [
      {"name": "s", "type": "string", "value": "hi"}, {"name": "i", "type": "int", "value": -3},
      {"name": "f", "type": "float", "value": 0.5}, {"name": "b", "type": "bool", "value": true},
      {"name": "c", "type": "color", "value": "#ff102030"}, {"name": "p", "type": "file", "value": "a.png"},
      {"name": "o", "type": "object", "value": 3},
      {"name": "door", "type": "class", "propertytype": "Door", "value": {"target": 2}}]},
    {"id": 2, "x": 1, "y": 2, "width": 10, "height": 10, "ellipse": true},
    {"id": 3, "x": 1, "y": 2, "point": true},
    {"id": 4, "x": 1, "y": 2, "polygon": [{"x": 0, "y": 0}, {"x": 8, "y": 0}, {"x": 4, "y": -6.5}]},
    {"id": 5, "x": 1, "y": 2, "polyline": [{"x": 0, "y": 0}, {"x": 8, "y": 3}]},
    {"id": 6, "x": 1, "y": 2, "width": 40, "height": 12, "text": {"text": "Hello", "wrap": true}},
    {"id": 7, "gid": 2147483651, "x": 32, "y": 48, "width": 16, "height": 16}]}]}]})";

TEST(ObjectsImport, EveryShapeAndTypeIsPlacedOnTheMap)
{
    const Bytes file = imported(tmx_map(kEveryShapeTmx)).file;
    // ASSERT, as the reads below go up to index 6.
    ASSERT_EQ(tw_objects_count(file.data()), 7u);
    EXPECT_EQ(tw_objects_map_width(file.data()), 64u);
    EXPECT_EQ(tw_objects_map_height(file.data()), 48u);
    const tw_object box = object_at(file, 0);
    EXPECT_EQ(box.id, 1u);
    EXPECT_EQ(text(box.layer), "town/actors");
    EXPECT_EQ(text(box.name), "box");
    EXPECT_EQ(text(box.class_name), "Trigger");
    EXPECT_EQ(box.shape, unsigned{TW_SHAPE_RECTANGLE});
    EXPECT_EQ(box.flags, 0u);  // hidden
    // The object's own place plus both offsets: 8 + 1 + 4 = 13 across and 24 - 1 + 2 = 25 down.
    // Width and rotation are left as they are.
    EXPECT_EQ(box.x, 8.0 + 1 + 4);
    EXPECT_EQ(box.y, 24.0 - 1 + 2);
    EXPECT_EQ(box.width, 16.0);
    EXPECT_EQ(box.rotation, 45.0);
    // The class's mark holds no record; its member is named by its path.
    EXPECT_EQ(properties_of(file, box),
              (std::vector<std::string>{"s 0 hi", "i 1 -3", "f 2 0.500000", "b 3 1", "c 4 4279246896", "p 5 a.png",
                                        "o 6 3", "door.target 6 2"}));
    // The shapes of the objects 2 to 7, in order. The rectangle at index 0 is checked above, hence
    // the i - 1.
    const unsigned shapes[] = {TW_SHAPE_ELLIPSE,  TW_SHAPE_POINT, TW_SHAPE_POLYGON,
                               TW_SHAPE_POLYLINE, TW_SHAPE_TEXT,  TW_SHAPE_TILE};
    for (std::size_t i = 1; i < 7; ++i)
        EXPECT_EQ(object_at(file, i).shape, shapes[i - 1]) << i;
    const tw_object polygon = object_at(file, 3);
    ASSERT_EQ(polygon.point_count, 3u);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(tw_object_point(file.data(), file.size(), &polygon, 2, &x, &y));
    // Points stay relative to their object: the third is still (4, -6.5), without the object's
    // place or the offsets of the layer and group.
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, -6.5);
    EXPECT_EQ(text(object_at(file, 5).text), "Hello");
    const tw_object tile = object_at(file, 6);
    // The tileset starts at gid 1 and no cell list is asked for, so the cell is 3 - 1 = 2. The
    // flip is taken out of the gid and kept in the flags.
    EXPECT_EQ(tile.cell, 2u);  // gid 3 of the one tileset
    EXPECT_EQ(tile.flags, TW_OBJECT_VISIBLE | TW_OBJECT_FLIP_H);
    // An object that shows no tile, here the ellipse, has the mark TW_NO_CELL. 0 would not do,
    // since it is a real cell.
    EXPECT_EQ(object_at(file, 1).cell, unsigned{TW_NO_CELL});
}

TEST(ObjectsImport, TmjGivesTheBytesOfTmx)
{
    // A JSON class value carries no member types: the project's say that
    // "target" is an object.
    TiledProject project;
    // The fields are name, type, property type and value. The default 0 is not seen, because the
    // object sets target to 2; what counts is the type. Without it the JSON number would be an
    // int, as in the next test, and the bytes would differ from the TMX.
    project.classes["Door"].defaults = {{"target", "object", "", "0"}};
    EXPECT_EQ(imported(kEveryShapeTmj, {}, &project).file, imported(tmx_map(kEveryShapeTmx), {}, &project).file);
}

TEST(ObjectsImport, AJsonClassValueIsFlattenedMemberByMember)
{
    // Enough members that the list grows while a class's members are read.
    const Bytes file = imported(R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 3,
 "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 1, "source": "t.tsx"}],
 "layers": [{"type": "tilelayer", "name": "g", "width": 4, "height": 3, "data": [1,1,1,1,1,1,1,1,1,1,1,1]},
  {"type": "objectgroup", "name": "o", "objects": [{"id": 1, "x": 0, "y": 0, "properties": [
   {"name": "k", "type": "class", "propertytype": "K",
    "value": {"a": 1, "b": {"c": true, "d": {"e": "deep"}}, "f": 2.5, "g": "x"}}]}]}]})")
                           .file;
    // No project is given, so the types come from the JSON values: 1 is an int, 2.5 a float, true
    // a bool, and "deep" a string. Names are joined by dots from the outermost class inwards, and
    // the members of "b" stand between "a" and "f".
    EXPECT_EQ(properties_of(file, object_at(file, 0)),
              (std::vector<std::string>{"k.a 1 1", "k.b.c 3 1", "k.b.d.e 0 deep", "k.f 2 2.500000", "k.g 0 x"}));
}

TEST(ObjectsImport, ATemplateGivesWhatTheObjectDoesNotSet)
{
    // One template in XML and one in JSON. The source "../t.tsx" is taken from the template's own
    // folder: from tpl/ it leads to t.tsx, the name the loader knows.
    const Files files = {{"tpl/door.tx", R"(<template><tileset firstgid="1" source="../t.tsx"/>
 <object name="door" type="Door" gid="4" width="16" height="16">
  <properties><property name="locked" type="bool" value="true"/><property name="key" value="red"/></properties>
 </object></template>)"},
                         {"tpl/sign.tj", R"({"type": "template", "object": {"name": "sign", "width": 30,
                           "height": 10, "text": {"text": "Shop"}}})"}};
    const Bytes file = imported(tmx_map(R"(<objectgroup name="o">
  <object id="1" template="tpl/door.tx" x="16" y="32"><properties><property name="key" value="blue"/></properties></object>
  <object id="2" template="tpl/door.tx" name="back door" x="0" y="16" width="32"/>
  <object id="3" template="tpl/sign.tj" x="2" y="3"/>
 </objectgroup>)"),
                                files)
                           .file;
    const tw_object first = object_at(file, 0);
    EXPECT_EQ(text(first.name), "door");
    EXPECT_EQ(text(first.class_name), "Door");
    EXPECT_EQ(text(first.template_file), "tpl/door.tx");
    EXPECT_EQ(first.shape, unsigned{TW_SHAPE_TILE});
    // The template's gid 4 is counted by the template's own tileset, which starts at 1, so it is
    // tile 3. In the map the same tileset makes it cell 3.
    EXPECT_EQ(first.cell, 3u);
    EXPECT_EQ(first.width, 16.0);
    // "key" takes the object's value but keeps the template's place, after "locked", which the
    // object does not set.
    EXPECT_EQ(properties_of(file, first), (std::vector<std::string>{"locked 3 1", "key 0 blue"}));
    const tw_object second = object_at(file, 1);
    EXPECT_EQ(text(second.name), "back door");
    // Size is taken side by side: the width 32 is the object's own and the height 16 is the
    // template's.
    EXPECT_EQ(second.width, 32.0);
    EXPECT_EQ(second.height, 16.0);
    EXPECT_EQ(properties_of(file, second), (std::vector<std::string>{"locked 3 1", "key 0 red"}));
    const tw_object sign = object_at(file, 2);
    EXPECT_EQ(sign.shape, unsigned{TW_SHAPE_TEXT});
    EXPECT_EQ(text(sign.text), "Shop");
    EXPECT_EQ(sign.width, 30.0);
}

TEST(ObjectsImport, TheProjectGivesTheDefaultsOfClassesNestedOrNot)
{
    // Defaults lie in layers. Vec gives x 0 and y 0, Spawn's own "facing" sets x to 1 over that,
    // and the object sets y to -1. The nested class must therefore be merged member by member:
    // taking the object's "facing" whole would lose x.
    const std::string project_text = R"({"propertyTypes": [
  {"id": 1, "name": "Vec", "type": "class", "members": [{"name": "x", "type": "int", "value": 0},
                                                          {"name": "y", "type": "int", "value": 0}]},
  {"id": 2, "name": "Spawn", "type": "class", "members": [
    {"name": "hp", "type": "int", "value": 10}, {"name": "team", "type": "string", "propertyType": "Team", "value": "red"},
    {"name": "facing", "type": "class", "propertyType": "Vec", "value": {"x": 1}}]},
  {"id": 3, "name": "Team", "type": "enum", "storageType": "string", "values": ["red", "blue"]}]})";
    const TiledProject project = read_tiled_project(project_text, "p.tiled-project");
    const Bytes file = imported(tmx_map(R"(<objectgroup name="o">
  <object id="1" type="Spawn" x="0" y="0"><properties><property name="hp" type="int" value="3"/>
   <property name="facing" type="class" propertytype="Vec"><properties><property name="y" type="int" value="-1"/>
   </properties></property></properties><point/></object>
 </objectgroup>)"),
                                {}, &project)
                           .file;
    // The object's own properties come first, and the defaults it lacks follow: team, then
    // facing.x. That parts the members of "facing". hp stays 3, not Spawn's 10.
    EXPECT_EQ(properties_of(file, object_at(file, 0)),
              (std::vector<std::string>{"hp 1 3", "facing.y 1 -1", "team 0 red", "facing.x 1 1"}));
}

TEST(ObjectsImport, AnInfiniteMapsObjectsLieOnItsCrop)
{
    // The crop's corner in tiles, which may be negative. It is taken away from each place in
    // pixels: 10 - (-2 x 16) = 42 across and 60 - 3 x 16 = 12 down.
    ObjectsRequest request;
    request.left = -2;
    request.top = 3;
    const Bytes file = imported(tmx_map(R"(<objectgroup name="o"><object id="1" x="10" y="60"><point/></object>
 </objectgroup>)"),
                                {}, nullptr, request)
                           .file;
    EXPECT_EQ(object_at(file, 0).x, 10.0 + 32);
    EXPECT_EQ(object_at(file, 0).y, 60.0 - 48);
}

TEST(ObjectsImport, ChosenLayersAreWrittenInTheMapsOrder)
{
    const std::string map = tmx_map(R"(<objectgroup name="a"><object id="1" x="0" y="0"/></objectgroup>
 <group name="g"><objectgroup name="b"><object id="2" x="0" y="0"/></objectgroup></group>
 <objectgroup name="c"><object id="3" x="0" y="0"/></objectgroup>)");
    ObjectsRequest request;
    // Asked for in the reverse of the map's order, and the nested layer by its path "g/b". The
    // file still holds object 2 before object 3, and the layer "a", which is not named, is left
    // out.
    request.layers = {"c", "g/b"};
    const Bytes file = imported(map, {}, nullptr, request).file;
    ASSERT_EQ(tw_objects_count(file.data()), 2u);
    EXPECT_EQ(object_at(file, 0).id, 2u);
    EXPECT_EQ(object_at(file, 1).id, 3u);
}

// With a cell list, cells are numbered as the tiles are first met. The gid 3 comes first and is
// cell 0, the gid 1 is cell 1, and the second gid 3 finds cell 0 again, so three objects need two
// cells.
TEST(ObjectsImport, TileObjectsAreNumberedThroughTheCellList)
{
    ImportOptions options;
    options.lists_cells = true;
    const std::string map = tmx_map(R"(<objectgroup name="o"><object id="1" gid="3" x="0" y="16"/>
  <object id="2" gid="1" x="0" y="16"/><object id="3" gid="3" x="0" y="16"/></objectgroup>)");
    const Imported result = imported(map, {}, nullptr, {}, options);
    ASSERT_EQ(result.cells.size(), 2u);
    // The list keeps the number within the tileset, from 0: the gid 3 is tile 2.
    EXPECT_EQ(result.cells[0].tile, 2u);
    EXPECT_EQ(object_at(result.file, 0).cell, 0u);
    EXPECT_EQ(object_at(result.file, 1).cell, 1u);
    EXPECT_EQ(object_at(result.file, 2).cell, 0u);
}

// One refusal: the XML inside the object layer "o", and the whole message expected. The last two
// fields have defaults, so a row names layers or a frozen list only where it needs them.
struct Refusal {
    const char* name;
    std::string objects;
    std::string why;
    std::vector<std::string> layers = {};
    bool frozen = false;
};

class RefusedObjects : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedObjects, AreToldWithTheObject)
{
    TiledProject project;
    // The enum that the row with "green" fails against. The project goes to every row, and the
    // others do not name the enum.
    project.enums["Team"] = {{"red", "blue"}, 2};
    ObjectsRequest request;
    request.layers = GetParam().layers;
    ImportOptions options;
    // Frozen needs a cell list to look in. The one that imported() passes starts empty, so the
    // first tile asked for is already missing.
    options.lists_cells = GetParam().frozen;
    options.frozen = GetParam().frozen;
    try {
        imported(tmx_map("<objectgroup name=\"o\">" + GetParam().objects + "</objectgroup>"), {}, &project, request,
                 options);
        // Reached when nothing was thrown; without it an import that wrongly succeeds would pass
        // the test.
        ADD_FAILURE() << "not refused";
    } catch (const MapRefused& refusal) {
        EXPECT_EQ(refusal.what(), GetParam().why);
    }
}

// The name of each row becomes part of the test's name, so it may hold only letters, digits and
// underscores. The messages show the object's name in quotes after its id when it has one (4 "n")
// and the id alone when it has none.
INSTANTIATE_TEST_SUITE_P(
    , RefusedObjects,
    testing::Values(
        Refusal{
            "type_the_file_cannot_hold",
            R"(<object id="4" name="n" x="0" y="0"><properties><property name="l" type="list" value=""/></properties></object>)",
            "the property \"l\" of the object 4 \"n\" is of the type \"list\", which an objects file does not "
            "hold (string, int, float, bool, color, file, object)"},
        Refusal{
            "int_that_is_no_number",
            R"(<object id="4" x="0" y="0"><properties><property name="i" type="int" value="x1"/></properties></object>)",
            "the property \"i\" of the object 4 is \"x1\", which is no whole number of 64 bits"},
        Refusal{
            "bool_that_is_neither",
            R"(<object id="4" x="0" y="0"><properties><property name="b" type="bool" value="yes"/></properties></object>)",
            "the property \"b\" of the object 4 is \"yes\", which is neither true nor false"},
        Refusal{
            "colour_that_is_none",
            R"(<object id="4" x="0" y="0"><properties><property name="c" type="color" value="red"/></properties></object>)",
            "the property \"c\" of the object 4 is \"red\", which is no colour (#AARRGGBB)"},
        Refusal{
            "enum_value_not_of_its_type",
            R"(<object id="4" x="0" y="0"><properties><property name="t" propertytype="Team" value="green"/></properties></object>)",
            "the property \"t\" of the object 4 is \"green\", which is not a value of the enum \"Team\""},
        Refusal{"tile_of_no_tileset", R"(<object id="4" gid="9" x="0" y="0"/>)",
                "the tile object 4 is the gid 9, of no tileset of the map"},
        Refusal{"frozen_list_without_the_tile",
                R"(<object id="4" name="k" gid="2" x="0" y="0"/>)",
                "the tile object 4 \"k\" is the tile 1 of t.tsx, which has no cell in the cell list, and "
                "--frozen adds none",
                {},
                true},
        Refusal{"no_such_object_layer",
                R"(<object id="4" x="0" y="0"/>)",
                "no object layer is named \"x\"; the map's are \"o\"",
                {"x"}}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// The failure comes from resolve_templates, before anything is imported, so it is a TiledError and
// not a MapRefused. It names the map as the file, since the reference stands there, and ends with
// the loader's own reason.
TEST(ObjectsImport, AMissingTemplateIsToldWithTheObject)
{
    try {
        imported(
            tmx_map(R"(<objectgroup name="o"><object id="5" name="d" template="gone.tx" x="0" y="0"/></objectgroup>)"));
        ADD_FAILURE() << "not refused";
    } catch (const TiledError& error) {
        EXPECT_EQ(error.file, "m.tmx");
        EXPECT_EQ(std::string(error.what()),
                  "the template \"gone.tx\" of the object 5 \"d\" cannot be read: No such file or directory");
    }
}

TEST(ObjectsImport, MoreObjectsThanAFileHoldsAreRefusedAndNotKept)
{
    std::string objects = "<objectgroup name=\"o\">";
    // The <= makes one object more than the limit.
    for (std::size_t i = 0; i <= TW_MOST_OBJECTS; ++i)
        objects += "<object/>";
    objects += "</objectgroup>";
    Files files = {{"t.tsx", kTileset}};
    const TiledMap map = read_tiled_map(tmx_map(objects), "m.tmx", loader_of(files));
    // The reader counts every object but stops keeping them at the limit. A full list looks the
    // same whether or not more followed, so object_count is what tells them apart.
    EXPECT_EQ(map.object_count, std::size_t{TW_MOST_OBJECTS} + 1);
    EXPECT_EQ(map.object_layers.front().objects.size(), std::size_t{TW_MOST_OBJECTS});
    std::vector<ListedCell> cells;
    ObjectsRequest request;
    EXPECT_THROW(import_objects(map, request, {}, cells), MapRefused);
}

// The strings and properties past what objects(5) holds, on a map made in
// memory: refused by their sums, before a byte is packed.
TEST(ObjectsImport, MoreTextOrPropertiesThanAFileHoldsAreRefused)
{
    Files files = {{"t.tsx", kTileset}};
    TiledMap map = read_tiled_map(tmx_map("<objectgroup name=\"o\"/>"), "m.tmx", loader_of(files));
    // Hides the helper text() for the rest of this test.
    TiledObject text;
    text.shape = ObjectShape::text;
    for (int i = 0; i < 5; ++i) {
        text.id = i + 1;
        // Four such texts come to the limit exactly and the fifth passes it. Each is made of a
        // different letter, so that storing equal strings once could not bring the sum back under
        // it.
        text.text = std::string(TW_MOST_STRING_BYTES / 4, static_cast<char>('a' + i));
        map.object_layers.front().objects.push_back(text);
    }
    // Objects added by hand are not counted by the reader, so the count is set to match the list,
    // here and again below.
    map.object_count = 5;
    std::vector<ListedCell> cells;
    try {
        import_objects(map, {}, {}, cells);
        ADD_FAILURE() << "not refused";
    } catch (const MapRefused& refusal) {
        // Just the end of the message is compared, which leaves the exact sum of bytes open.
        EXPECT_NE(std::string(refusal.what()).find("more than the 16777216 an objects file holds"), std::string::npos)
            << refusal.what();
    }
    TiledObject many;
    many.id = 1;
    // One property past the limit, 1048577, all on a single object, so that the limit on objects
    // plays no part.
    for (std::size_t i = 0; i <= TW_MOST_PROPERTIES; ++i)
        many.properties.push_back({"p", "int", "", "1"});
    // Replaces the five long texts; left in place, they would still break the limit on strings.
    map.object_layers.front().objects = {many};
    map.object_count = 1;
    try {
        import_objects(map, {}, {}, cells);
        ADD_FAILURE() << "not refused";
    } catch (const MapRefused& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "the objects have 1048577 properties, more than the 1048576 an objects file holds");
    }
}
}  // namespace
