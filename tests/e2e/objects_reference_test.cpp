// Objects held against the real Tiled: a map's objects, through mapimport
// --objects and tiledump --tiled --objects, come back as Tiled reads the
// original. Tiled's own JSON export of each (templates detached) holds the
// same objects: ids, names, classes, geometry, visibility, tiles and their
// flips, text and properties, each placed on the map with its layers' and
// groups' offsets (which the objects file adds in) and an infinite map's
// crop taken away.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"
#include "tiled_examples.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The tile a gid is in the map's JSON: its tileset's file name (or name
// for one the map holds), its local id, and the flip flags.
std::string tile_of(const json& map, std::uint64_t gid)
{
    const std::uint64_t plain = gid & 0x0FFFFFFFu;
    const json* found = nullptr;
    for (const json& tileset : map["tilesets"])
        if (tileset["firstgid"].get<std::uint64_t>() <= plain &&
            (!found || tileset["firstgid"].get<std::uint64_t>() > (*found)["firstgid"].get<std::uint64_t>()))
            found = &tileset;
    if (!found)
        return "no tileset";
    const std::string from = found->contains("source")
                                 ? fs::path((*found)["source"].get<std::string>()).filename().string()
                                 : (*found)["name"].get<std::string>();
    return from + " tile " + std::to_string(plain - (*found)["firstgid"].get<std::uint64_t>()) + " flags " +
           std::to_string(gid >> 28);
}

// Every object of a Tiled JSON map by id, as compared: its place on the
// map (offsets added, the crop's corner taken away), the tile for a gid.
std::map<long, json> placed_objects(const json& map, double left, double top)
{
    std::map<long, json> objects;
    std::vector<std::tuple<const json*, double, double>> pending = {{&map["layers"], 0.0, 0.0}};
    while (!pending.empty()) {
        const auto [layers, parent_x, parent_y] = pending.back();
        pending.pop_back();
        for (const json& layer : *layers) {
            const double x = parent_x + layer.value("offsetx", 0.0);
            const double y = parent_y + layer.value("offsety", 0.0);
            if (layer["type"] == "group")
                pending.emplace_back(&layer["layers"], x, y);
            if (layer["type"] != "objectgroup")
                continue;
            for (json object : layer["objects"]) {
                object["x"] = object["x"].get<double>() + x - left;
                object["y"] = object["y"].get<double>() + y - top;
                if (object.contains("gid"))
                    object["gid"] = tile_of(map, object["gid"].get<std::uint64_t>());
                if (object.contains("text"))
                    object["text"] = object["text"]["text"];  // its font and wrapping are Tiled's alone
                const long id = object["id"].get<long>();
                objects[id] = object;
            }
        }
    }
    return objects;
}

class ObjectsReference : public ScratchDirTest<> {
protected:
    json tiled_json(const fs::path& map, const fs::path& out) const
    {
        EXPECT_TRUE(
            run_reference(TILED_PATH, {"--export-map", "--detach-templates", "json", map.string(), out.string()}, dir_))
            << map;
        std::ifstream in(out);
        return json::parse(in, nullptr, false);
    }

    // mapimport --objects of `map` with `options`, tiledump --tiled back
    // beside it (file properties are relative to the map), Tiled's JSON of
    // both: the same objects. `left`, `top`: the crop's corner in pixels.
    void expect_round_trip(const fs::path& map, std::vector<std::string> options, double left = 0, double top = 0)
    {
        const fs::path list = dir_ / "cells.json";
        fs::remove(list);
        std::vector<std::string> import = options;
        import.insert(import.end(), {"--cell-list", list.string(), "--objects", (dir_ / "o.objects").string(), "-o",
                                     (dir_ / "o.bgd").string(), "-q", map.string()});
        const ProgramRun imported = run_program(MAPIMPORT_PATH, import, dir_);
        ASSERT_EQ(imported.status, 0) << map << ": " << imported.err;
        const fs::path back = map.parent_path() / "back.tmx";
        std::vector<std::string> shown = {
            "--tiled", "-o", back.string(), "--cell-list", list.string(), "--objects", (dir_ / "o.objects").string()};
        for (std::size_t i = 0; i + 1 < options.size(); ++i)
            if (options[i] == "--flip-bits")
                shown.insert(shown.end(), {"--flip-bits", options[i + 1]});
        shown.push_back((dir_ / "o.bgd").string());
        const ProgramRun written = run_program(TILEDUMP_PATH, shown, dir_);
        ASSERT_EQ(written.status, 0) << map << ": " << written.err;
        const std::map<long, json> original =
            placed_objects(tiled_json(map, map.parent_path() / "original.json"), left, top);
        const std::map<long, json> again = placed_objects(tiled_json(back, map.parent_path() / "back.json"), 0, 0);
        ASSERT_FALSE(original.empty()) << map;
        ASSERT_EQ(original.size(), again.size()) << map;
        for (const auto& [id, object] : original) {
            ASSERT_TRUE(again.count(id)) << map << ": the object " << id;
            json expected = object;
            json got = again.at(id);
            // A template's name is kept, not compared: the detached export drops it.
            expected.erase("template");
            got.erase("template");
            EXPECT_EQ(got.dump(1), expected.dump(1)) << map << ": the object " << id;
        }
        fs::remove(back);
    }
};

TEST_F(ObjectsReference, TiledsExampleMapsObjectsComeBackAsTiledReadsThem)
{
    ASSERT_TRUE(copy_tiled_examples(dir_));
    const fs::path examples = dir_ / "examples";
    expect_round_trip(examples / "orthogonal-outside.tmx", {"--flip-bits", "0,1,2"});
    expect_round_trip(examples / "rpg" / "island.tmx", {"--flip-bits", "0,1,2"});
    expect_round_trip(examples / "sewer_automap" / "rule_008.tmx", {});
}

// Every shape and property type, a template in another folder, rotations,
// hidden and flipped tile objects, groups with offsets.
TEST_F(ObjectsReference, EveryShapeTypeAndTemplateComesBack)
{
    fs::create_directories(dir_ / "maps");
    fs::create_directories(dir_ / "templates");
    std::ofstream(dir_ / "maps" / "t.tsx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"t\" tilewidth=\"16\" "
           "tileheight=\"16\" tilecount=\"4\" columns=\"2\">\n <image source=\"t.png\" width=\"32\" height=\"32\"/>\n"
           "</tileset>\n";
    std::ofstream(dir_ / "templates" / "door.tx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n <tileset firstgid=\"1\" "
           "source=\"../maps/t.tsx\"/>\n"
           " <object name=\"door\" type=\"Door\" gid=\"3\" width=\"16\" height=\"32\">\n  <properties>\n"
           "   <property name=\"locked\" type=\"bool\" value=\"true\"/>\n   <property name=\"key\" value=\"red\"/>\n"
           "  </properties>\n </object>\n</template>\n";
    std::ofstream(dir_ / "maps" / "m.tmx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="8" height="6" tilewidth="16" tileheight="16" infinite="0" nextlayerid="5" nextobjectid="12">
 <tileset firstgid="1" source="t.tsx"/>
 <layer id="1" name="ground" width="8" height="6">
  <data encoding="csv">1,1,1,1,1,1,1,1,1,2,2,2,2,2,2,1,1,2,3,3,3,3,2,1,1,2,3,4,4,3,2,1,1,2,2,2,2,2,2,1,1,1,1,1,1,1,1,1</data>
 </layer>
 <group id="2" name="town" offsetx="5" offsety="-3">
  <objectgroup id="3" name="actors" offsetx="1.5" offsety="2">
   <object id="1" name="box" type="Trigger" x="8" y="24" width="16" height="8" rotation="45">
    <properties>
     <property name="s" value="hi there"/>
     <property name="i" type="int" value="-3"/>
     <property name="f" type="float" value="0.25"/>
     <property name="b" type="bool" value="true"/>
     <property name="c" type="color" value="#ff102030"/>
     <property name="p" type="file" value="scripts/box.lua"/>
     <property name="o" type="object" value="3"/>
    </properties>
   </object>
   <object id="2" name="round" x="20" y="4" width="10" height="12" visible="0">
    <ellipse/>
   </object>
   <object id="3" name="spawn" type="Spawn" x="40.5" y="30.25">
    <point/>
   </object>
   <object id="4" x="50" y="10" rotation="-30">
    <polygon points="0,0 16,0 8,-12.5"/>
   </object>
   <object id="5" x="60" y="60">
    <polyline points="0,0 10,5 20,0 30,7"/>
   </object>
   <object id="6" name="sign" x="2" y="70" width="60" height="14">
    <text wrap="1">Shop &amp; inn</text>
   </object>
   <object id="7" gid="2147483650" x="64" y="48" width="16" height="16"/>
   <object id="8" gid="1073741828" x="80" y="48" width="32" height="32" rotation="90"/>
  </objectgroup>
 </group>
 <objectgroup id="4" name="doors">
  <object id="9" template="../templates/door.tx" x="96" y="80"/>
  <object id="10" template="../templates/door.tx" name="back door" x="16" y="80" width="16">
   <properties>
    <property name="key" value="blue"/>
   </properties>
  </object>
  <object id="11" template="../templates/door.tx" gid="2684354564" x="32" y="80"/>
 </objectgroup>
</map>
)";
    expect_round_trip(dir_ / "maps" / "m.tmx", {});
}

// An infinite map whose tiles are in far chunks: its objects come back on
// the crop, each moved by the crop's corner.
TEST_F(ObjectsReference, AnInfiniteMapsObjectsComeBackOnItsCrop)
{
    std::ofstream(dir_ / "far.tmx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="30" height="20" tilewidth="16" tileheight="16" infinite="1" nextlayerid="3" nextobjectid="3">
 <tileset firstgid="1" name="held" tilewidth="16" tileheight="16" tilecount="4" columns="2"/>
 <layer id="1" name="ground" width="30" height="20">
  <data encoding="csv">
   <chunk x="-160" y="-48" width="16" height="16">
)" + std::string(15 * 32, ' ') +
                                           R"(</chunk>
  </data>
 </layer>
 <objectgroup id="2" name="o">
  <object id="1" name="far" x="-2500" y="-700"><point/></object>
  <object id="2" name="near" x="-2540" y="-760" width="20" height="10"/>
 </objectgroup>
</map>
)";
    // One tile at (-150, -40): the chunk's row 8, column 10.
    std::string map = read_whole_file(dir_ / "far.tmx");
    std::string rows;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            rows += std::string(y == 8 && x == 10 ? "2" : "0") + (y == 15 && x == 15 ? "" : ",");
        rows += "\n";
    }
    map.replace(map.find(std::string(15 * 32, ' ')), 15 * 32, rows);
    std::ofstream(dir_ / "far.tmx") << map;
    expect_round_trip(dir_ / "far.tmx", {}, -150 * 16, -40 * 16);
}
}  // namespace
