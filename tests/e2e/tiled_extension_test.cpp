// The Tiled extension run by the real Tiled (headless), as a Tiled user
// meets it: the map format "bgd" exports a map through mapimport and opens
// a BGD file through tiledump --tiled. Every example map Tiled ships exports
// to the bytes mapimport makes of it, or fails as mapimport refuses it and
// leaves no file; each BGD file opens in Tiled as a map that imports back to
// the same bytes; an ATTR layer or property travels with the map, and back.
#include <gtest/gtest.h>

#include "picture/png_codec.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"
#include "tiled_examples.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Tiled run with the extension installed where Tiled looks for it (under
// HOME), and the built programs first on PATH.
class TiledExtension : public ScratchDirTest<> {
protected:
    void SetUp() override
    {
        ScratchDirTest<>::SetUp();
        const fs::path extensions = dir_ / "home" / ".config" / "tiled" / "extensions";
        fs::create_directories(extensions);
        fs::copy_file(EXTENSION_PATH, extensions / "tilewright.js");
        for (const char* name : {"HOME", "PATH"}) {
            const char* value = std::getenv(name);
            kept_.push_back(value ? value : "");
        }
        setenv("HOME", (dir_ / "home").c_str(), 1);
        setenv("PATH",
               (fs::path(MAPIMPORT_PATH).parent_path().string() + ":" + fs::path(TILEDUMP_PATH).parent_path().string() +
                ":" + kept_[1])
                   .c_str(),
               1);
    }
    void TearDown() override
    {
        setenv("HOME", kept_[0].c_str(), 1);
        setenv("PATH", kept_[1].c_str(), 1);
        unsetenv("TILEWRIGHT_BIN");
        ScratchDirTest<>::TearDown();
    }
    bool tiled_export(const std::string& format, const fs::path& in, const fs::path& out) const
    {
        return run_reference(TILED_PATH, {"--export-map", format, in.string(), out.string()}, dir_);
    }
    ProgramRun mapimport(const std::vector<std::string>& args) const { return run_program(MAPIMPORT_PATH, args, dir_); }
    void copy_example_level()
    {
        for (const char* name : {"level.tmx", "cells.tsx", "tiles.png"})
            fs::copy_file(fs::path(EXAMPLES_DIR) / name, dir_ / name);
    }
    // The test's look at what the extension shows: see tiled_probe.js.
    void install_probe() const
    {
        fs::copy_file(PROBE_PATH, dir_ / "home" / ".config" / "tiled" / "extensions" / "tiled_probe.js");
    }
    // The user's own place for the programs, and a PATH without them.
    void take_programs_from(const fs::path& folder)
    {
        setenv("TILEWRIGHT_BIN", folder.c_str(), 1);
        setenv("PATH", "/usr/bin:/bin", 1);
    }

private:
    std::vector<std::string> kept_;
};

// The files of a folder, by name.
std::set<std::string> files_in(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(TiledExtension, ExportsEveryExampleMapAsMapimportDoesAndOpensItBackToTheSameBytes)
{
    ASSERT_TRUE(copy_tiled_examples(dir_));
    int exported = 0;
    int refused = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "examples")) {
        if (entry.path().extension() != ".tmx")
            continue;
        const fs::path map = entry.path();
        const fs::path folder = map.parent_path();
        fs::remove(dir_ / "ours.bgd");
        fs::remove(dir_ / "tiled.bgd");
        const ProgramRun ours = mapimport({"-q", "-o", (dir_ / "ours.bgd").string(), map.string()});
        const std::set<std::string> before = files_in(folder);
        const bool made = tiled_export("bgd", map, dir_ / "tiled.bgd");
        EXPECT_EQ(files_in(folder), before) << map << ": the export left a file beside the map";
        if (ours.status != 0) {
            EXPECT_FALSE(made) << map << " was exported where mapimport refuses it: " << ours.err;
            EXPECT_FALSE(fs::exists(dir_ / "tiled.bgd")) << map;
            ++refused;
            continue;
        }
        ASSERT_TRUE(made) << map;
        const std::string bgd = read_whole_file(dir_ / "ours.bgd");
        EXPECT_EQ(escaped(read_whole_file(dir_ / "tiled.bgd")), escaped(bgd)) << map;
        ++exported;

        // Opened in Tiled (through tiledump --tiled) and saved as TMX: the
        // map imports back to the same bytes.
        ASSERT_TRUE(tiled_export("tmx", dir_ / "tiled.bgd", dir_ / "back.tmx")) << map;
        const ProgramRun back = mapimport({"-q", "-o", (dir_ / "back.bgd").string(), (dir_ / "back.tmx").string()});
        ASSERT_EQ(back.status, 0) << map << back.err;
        EXPECT_EQ(escaped(read_whole_file(dir_ / "back.bgd")), escaped(bgd)) << map;
    }
    EXPECT_GT(exported, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(TiledExtension, TakesTheAttrLayerAndTheAttrPropertyOfTheMap)
{
    for (const char* name : {"level.tmx", "cells.tsx", "tiles.png"})
        fs::copy_file(fs::path(EXAMPLES_DIR) / name, dir_ / name);
    const std::string level = read_whole_file(dir_ / "level.tmx");

    // A map property attr_property: the tiles' property of that name.
    std::ofstream(dir_ / "solid.tmx") << std::regex_replace(
        level, std::regex("<properties>"), "<properties>\n  <property name=\"attr_property\" value=\"solid\"/>");
    ASSERT_EQ(mapimport({"-q", "--attr-property", "solid", "-o", "ours.bgd", "level.tmx"}).status, 0);
    ASSERT_TRUE(tiled_export("bgd", dir_ / "solid.tmx", dir_ / "solid.bgd"));
    EXPECT_EQ(escaped(read_whole_file(dir_ / "solid.bgd")), escaped(read_whole_file(dir_ / "ours.bgd")));
    // Opened again, its ATTR values over a numbered tileset of their own:
    // back to the same bytes.
    ASSERT_TRUE(tiled_export("tmx", dir_ / "solid.bgd", dir_ / "solid-back.tmx"));
    EXPECT_TRUE(fs::exists(dir_ / "solid.bgd-attr.tsx"));
    ASSERT_EQ(mapimport({"-q", "-o", "solid-back.bgd", "solid-back.tmx"}).status, 0);
    EXPECT_EQ(escaped(read_whole_file(dir_ / "solid-back.bgd")), escaped(read_whole_file(dir_ / "ours.bgd")));

    // A tile layer named attr: the ATTR entries.
    std::ofstream(dir_ / "layered.tmx") << std::regex_replace(
        level, std::regex("</map>"),
        " <layer id=\"2\" name=\"attr\" width=\"6\" height=\"4\">\n  <data encoding=\"csv\">\n"
        "0,1,0,0,0,0,\n0,0,0,0,0,0,\n0,0,2,3,0,0,\n0,0,0,0,0,9\n</data>\n </layer>\n</map>");
    ASSERT_EQ(mapimport({"-q", "--attr-layer", "attr", "-o", "ours.bgd", "layered.tmx"}).status, 0);
    ASSERT_TRUE(tiled_export("bgd", dir_ / "layered.tmx", dir_ / "layered.bgd"));
    const std::string bgd = read_whole_file(dir_ / "ours.bgd");
    EXPECT_EQ(escaped(read_whole_file(dir_ / "layered.bgd")), escaped(bgd));
    ASSERT_EQ(mapimport({"-q", "-o", "plain.bgd", "layered.tmx"}).status, 0);
    EXPECT_NE(escaped(read_whole_file(dir_ / "plain.bgd")), escaped(bgd)) << "the layer gave no ATTR data";
}

// A map with object layers: Export writes NAME.objects beside NAME.bgd,
// the bytes mapimport --objects makes of the map (a template in another
// folder among them, which Tiled names again from its scratch map); a
// map without any writes none.
// The example level two folders deep, with objects of a template, a point
// and a polyline; `more` another property of the spawn point.
void write_actors_map(const fs::path& dir, const std::string& more = "")
{
    fs::create_directories(dir / "maps" / "deep");
    fs::create_directories(dir / "templates");
    for (const char* name : {"level.tmx", "cells.tsx", "tiles.png"})
        fs::copy_file(fs::path(EXAMPLES_DIR) / name, dir / "maps" / "deep" / name);
    std::ofstream(dir / "templates" / "sign.tx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n <object name=\"sign\" type=\"Sign\" "
           "width=\"30\" height=\"10\">\n  <properties>\n   <property name=\"say\" value=\"shop\"/>\n  "
           "</properties>\n </object>\n</template>\n";
    std::ofstream(dir / "maps" / "deep" / "actors.tmx") << std::regex_replace(
        read_whole_file(dir / "maps" / "deep" / "level.tmx"), std::regex("</map>"),
        " <group id=\"5\" name=\"things\" offsetx=\"3\">\n  <objectgroup id=\"6\" name=\"actors\">\n"
        "   <object id=\"1\" name=\"spawn\" type=\"Spawn\" x=\"24\" y=\"40\">\n    <properties>\n"
        "     <property name=\"hp\" type=\"int\" value=\"3\"/>\n" +
            more +
            "    </properties>\n    <point/>\n   </object>\n"
            "   <object id=\"2\" template=\"../../templates/sign.tx\" x=\"8\" y=\"8\"/>\n"
            "   <object id=\"3\" x=\"0\" y=\"0\" rotation=\"30\">\n    <polyline points=\"0,0 16,8 32,0\"/>\n"
            "   </object>\n  </objectgroup>\n </group>\n</map>");
}

// The map two folders deep, the output one: the objects file beside the
// BGD file, as a run on the map writes it (naming the template from its
// own folder), and through no link planted at NAME.objects.
TEST_F(TiledExtension, WritesTheObjectsFileBesideTheBgdFile)
{
    write_actors_map(dir_);
    fs::create_directories(dir_ / "out");
    fs::create_directories(dir_ / "elsewhere");
    ASSERT_EQ(mapimport({"-q", "--objects", "out/ours.objects", "-o", "out/ours.bgd", "maps/deep/actors.tmx"}).status,
              0);
    std::ofstream(dir_ / "victim.txt") << "the victim's own text";
    fs::create_symlink("../victim.txt", dir_ / "out" / "level.objects");
    ASSERT_TRUE(tiled_export("bgd", dir_ / "maps" / "deep" / "actors.tmx", dir_ / "out" / "level.bgd"));
    EXPECT_EQ(escaped(read_whole_file(dir_ / "out" / "level.bgd")),
              escaped(read_whole_file(dir_ / "out" / "ours.bgd")));
    EXPECT_FALSE(fs::is_symlink(dir_ / "out" / "level.objects"));
    EXPECT_EQ(read_whole_file(dir_ / "victim.txt"), "the victim's own text");
    EXPECT_EQ(escaped(read_whole_file(dir_ / "out" / "level.objects")),
              escaped(read_whole_file(dir_ / "out" / "ours.objects")));
    EXPECT_EQ(files_in(dir_ / "out"),
              (std::set<std::string>{"level.bgd", "level.objects", "ours.bgd", "ours.objects"}));
    ASSERT_TRUE(tiled_export("bgd", dir_ / "maps" / "deep" / "level.tmx", dir_ / "out" / "plain.bgd"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "plain.objects"));

    // Opened again and saved in another folder, the map imports again, its
    // template found: the objects file it makes beside the first is the
    // first's, byte for byte.
    ASSERT_TRUE(tiled_export("tmx", dir_ / "out" / "level.bgd", dir_ / "elsewhere" / "back.tmx"));
    ASSERT_EQ(mapimport({"-q", "--objects", "out/back.objects", "-o", "out/back.bgd", "elsewhere/back.tmx"}).status, 0);
    EXPECT_EQ(escaped(read_whole_file(dir_ / "out" / "back.objects")),
              escaped(read_whole_file(dir_ / "out" / "ours.objects")));
}

// Export As in Tiled's window, where the map is known by its file: the map
// two folders deep, exported one deep, gives the bytes of a run on the map
// where it is, a file property and the template named as there.
TEST_F(TiledExtension, ExportAsGivesTheBytesOfARunOnTheMapWhereItIs)
{
    fs::copy_file(GUI_PROBE_PATH, dir_ / "home" / ".config" / "tiled" / "extensions" / "tiled_gui_probe.js");
    write_actors_map(dir_, "     <property name=\"song\" type=\"file\" value=\"../../music/a.ogg\"/>\n");
    fs::create_directories(dir_ / "out");
    ASSERT_EQ(mapimport({"-q", "--objects", "out/ours.objects", "-o", "out/ours.bgd", "maps/deep/actors.tmx"}).status,
              0);
    const fs::path said = fs::absolute(dir_) / "said.json";
    setenv("TILEWRIGHT_PROBE_OUT", said.c_str(), 1);
    setenv("TILEWRIGHT_PROBE_EXPORT", (fs::absolute(dir_) / "out" / "level.bgd").c_str(), 1);
    fs::remove_all(dir_ / "home" / ".local" / "share" / "tiled");
    const bool ran = run_reference(TILED_PATH, {"maps/deep/actors.tmx"}, dir_);
    unsetenv("TILEWRIGHT_PROBE_OUT");
    unsetenv("TILEWRIGHT_PROBE_EXPORT");
    ASSERT_TRUE(ran);
    const nlohmann::json shown = nlohmann::json::parse(read_whole_file(said));
    ASSERT_FALSE(shown.contains("error")) << shown["error"];
    EXPECT_EQ(shown["exported"], "") << shown.dump();
    EXPECT_EQ(escaped(read_whole_file(dir_ / "out" / "level.bgd")),
              escaped(read_whole_file(dir_ / "out" / "ours.bgd")));
    EXPECT_EQ(escaped(read_whole_file(dir_ / "out" / "level.objects")),
              escaped(read_whole_file(dir_ / "out" / "ours.objects")));
    EXPECT_EQ(files_in(dir_ / "maps" / "deep"),
              (std::set<std::string>{"actors.tmx", "cells.tsx", "level.tmx", "tiles.png"}));
}

// Open of a BGD file whose cells and their image are beside it: the map
// over the cells' art, as tiledump --tiled --cells --image writes it, which
// Tiled draws as tiledump --png --cells --image does; NAME.cel and NAME.png
// first, else the folder's only CEL file and the PNG of its stem.
TEST_F(TiledExtension, OpensABgdFileWithTheArtOfItsCells)
{
    copy_example_level();
    ASSERT_EQ(run_program(CELLIMPORT_PATH, {"-q", "-o", "cells.txt", "cells.tsx"}, dir_).status, 0);
    run_program(TILEGEN_PATH, {"-nc", "9", "-cw", "16", "-ch", "16", "-cel", "cells.txt", "-o", "tiles.cel"}, dir_);
    ASSERT_TRUE(fs::exists(dir_ / "tiles.cel"));
    ASSERT_EQ(mapimport({"-q", "-o", "level.bgd", "level.tmx"}).status, 0);
    for (const char* way : {"the folder's only CEL file", "NAME.cel and NAME.png"}) {
        if (std::string(way) == "NAME.cel and NAME.png") {
            fs::copy_file(dir_ / "tiles.cel", dir_ / "level.cel");
            fs::copy_file(dir_ / "tiles.png", dir_ / "level.png");
            fs::remove(dir_ / "tiles.cel");
        }
        fs::remove(dir_ / "level.bgd-art.tsx");
        fs::remove(dir_ / "level.bgd-art.png");
        ASSERT_TRUE(tiled_export("tmx", dir_ / "level.bgd", dir_ / "opened.tmx")) << way;
        EXPECT_NE(read_whole_file(dir_ / "opened.tmx").find("level.bgd-art.tsx"), std::string::npos) << way;
        const std::string cel = std::string(way) == "NAME.cel and NAME.png" ? "level.cel" : "tiles.cel";
        ASSERT_EQ(run_program(TILEDUMP_PATH,
                              {"--png", "-o", "ours.png", "--cells", cel, "--image", "tiles.png", "level.bgd"}, dir_)
                      .status,
                  0);
        ASSERT_TRUE(
            run_reference(TMXRASTERIZER_PATH, {(dir_ / "opened.tmx").string(), (dir_ / "tiled.png").string()}, dir_));
        const RgbaImage ours = decode_png(read_whole_file(dir_ / "ours.png"));
        const RgbaImage tiled = decode_png(read_whole_file(dir_ / "tiled.png"));
        EXPECT_EQ(ours.width, tiled.width) << way;
        EXPECT_TRUE(ours.pixels == tiled.pixels) << way << ": Tiled draws the opened map otherwise";
    }
}

TEST_F(TiledExtension, ARefusedMapFailsTheExportAndLeavesNoFile)
{
    for (const char* name : {"level.tmx", "cells.tsx", "tiles.png"})
        fs::copy_file(fs::path(EXAMPLES_DIR) / name, dir_ / name);
    // A flipped tile, which a BGD entry cannot hold without --flip-bits.
    std::ofstream(dir_ / "flipped.tmx") << std::regex_replace(read_whole_file(dir_ / "level.tmx"),
                                                              std::regex("\n1,2,2"), "\n2147483649,2,2");
    const std::set<std::string> before = files_in(dir_);
    EXPECT_FALSE(tiled_export("bgd", dir_ / "flipped.tmx", dir_ / "flipped.bgd"));
    EXPECT_EQ(files_in(dir_), before);
    // A file that is no BGD map does not open.
    std::ofstream(dir_ / "none.bgd") << "not a map";
    EXPECT_FALSE(tiled_export("tmx", dir_ / "none.bgd", dir_ / "none.tmx"));
    EXPECT_FALSE(fs::exists(dir_ / "none.tmx"));
}

// A map is a stranger's: a program that its property tilewright_path names
// is never run. The programs come from TILEWRIGHT_BIN, for Export and Open.
TEST_F(TiledExtension, RunsOnlyTheProgramsOfTheUsersOwnFolderNeverOnesTheMapNames)
{
    copy_example_level();
    const fs::path planted = dir_ / "planted";
    fs::create_directories(planted);
    for (const char* name : {"mapimport", "tiledump"}) {
        std::ofstream(planted / name) << "#!/bin/sh\necho ran > " << (dir_ / "ran.txt").string() << "\n";
        fs::permissions(planted / name, fs::perms::owner_all);
    }
    std::ofstream(dir_ / "named.tmx") << std::regex_replace(
        read_whole_file(dir_ / "level.tmx"), std::regex("<properties>"),
        "<properties>\n  <property name=\"tilewright_path\" value=\"" + planted.string() + "\"/>");
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    fs::create_symlink(MAPIMPORT_PATH, bin / "mapimport");
    fs::create_symlink(TILEDUMP_PATH, bin / "tiledump");
    take_programs_from(bin);

    ASSERT_EQ(mapimport({"-q", "-o", "ours.bgd", "level.tmx"}).status, 0);
    ASSERT_TRUE(tiled_export("bgd", dir_ / "named.tmx", dir_ / "named.bgd"));
    EXPECT_EQ(escaped(read_whole_file(dir_ / "named.bgd")), escaped(read_whole_file(dir_ / "ours.bgd")));
    ASSERT_TRUE(tiled_export("tmx", dir_ / "named.bgd", dir_ / "back.tmx"));
    EXPECT_FALSE(fs::exists(dir_ / "ran.txt")) << "a program the map named was run";

    // Without the user's folder and with none on PATH, nothing is found.
    setenv("TILEWRIGHT_BIN", (dir_ / "none").c_str(), 1);
    EXPECT_FALSE(tiled_export("bgd", dir_ / "named.tmx", dir_ / "other.bgd"));
    EXPECT_FALSE(fs::exists(dir_ / "other.bgd"));
    EXPECT_FALSE(fs::exists(dir_ / "ran.txt"));
}

// Links planted beside the output, at the scratch names of before and at
// the tilesets that Open makes, are never written through, and every
// scratch file is gone after a run that worked or failed.
TEST_F(TiledExtension, WritesThroughNoPlantedLinkAndLeavesNoScratchFile)
{
    copy_example_level();
    std::ofstream(dir_ / "victim.txt") << "the victim's own text";
    fs::create_symlink("victim.txt", dir_ / ".out.bgd.tilewright.tmx");
    fs::create_symlink("victim.txt", dir_ / "out.bgd-cells.tsx");
    fs::create_symlink("made-through-link.png", dir_ / "out.bgd-cells.png");
    fs::create_symlink("victim.txt", dir_ / "out.bgd.tmx");
    const std::set<std::string> before = files_in(dir_);

    ASSERT_TRUE(tiled_export("bgd", dir_ / "level.tmx", dir_ / "out.bgd"));
    std::set<std::string> expected = before;
    expected.insert("out.bgd");
    EXPECT_EQ(files_in(dir_), expected);
    // Opened: the map comes back, and what the links name is as it was.
    ASSERT_TRUE(tiled_export("tmx", dir_ / "out.bgd", dir_ / "back.tmx"));
    expected.insert("back.tmx");
    EXPECT_EQ(files_in(dir_), expected);
    EXPECT_EQ(read_whole_file(dir_ / "victim.txt"), "the victim's own text");
    EXPECT_FALSE(fs::exists(dir_ / "made-through-link.png"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "out.bgd-cells.tsx"));

    // A failed Open leaves nothing behind either.
    std::ofstream(dir_ / "none.bgd") << "not a map";
    expected.insert("none.bgd");
    EXPECT_FALSE(tiled_export("tmx", dir_ / "none.bgd", dir_ / "none.tmx"));
    EXPECT_EQ(files_in(dir_), expected);
}

// Opened again, a BGD map keeps the tileset that the user edited beside it
// (pointed at real art), and the opened map goes on using it.
TEST_F(TiledExtension, OpenKeepsAnEditedTilesetBesideTheMap)
{
    copy_example_level();
    ASSERT_TRUE(tiled_export("bgd", dir_ / "level.tmx", dir_ / "level.bgd"));
    ASSERT_TRUE(tiled_export("tmx", dir_ / "level.bgd", dir_ / "first.tmx"));
    const fs::path side = dir_ / "level.bgd-cells.tsx";
    const std::string numbered = read_whole_file(side);
    ASSERT_NE(numbered.find("level.bgd-cells.png"), std::string::npos);
    const std::string edited = std::regex_replace(numbered, std::regex("level\\.bgd-cells\\.png"), "tiles.png");
    std::ofstream(side, std::ios::binary | std::ios::trunc) << edited;

    ASSERT_TRUE(tiled_export("tmx", dir_ / "level.bgd", dir_ / "second.tmx"));
    EXPECT_EQ(read_whole_file(side), edited);
    EXPECT_NE(read_whole_file(dir_ / "second.tmx").find("level.bgd-cells.tsx"), std::string::npos);
    ASSERT_EQ(mapimport({"-q", "-o", "second.bgd", "second.tmx"}).status, 0);
    EXPECT_EQ(escaped(read_whole_file(dir_ / "second.bgd")), escaped(read_whole_file(dir_ / "level.bgd")));
}
}  // namespace

namespace {
// A map of `width` x `height` tiles of 8 pixels over a tileset of 300 held
// in it; `layers` its layers' elements.
std::string map_text(long width, long height, const std::string& layers, const std::string& infinite = "0")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"" + infinite +
           "\">\n <tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"300\" "
           "columns=\"20\"/>\n" +
           layers + "</map>\n";
}

std::string tile_layer(const std::string& name, long width, long height, const std::string& csv,
                       const std::string& attributes = "")
{
    return " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"" + attributes + "><data encoding=\"csv\">" + csv + "</data></layer>\n";
}

// `count` gids in a row, from `first` (0: all blank), as CSV.
std::string gids_csv(std::size_t count, std::uint32_t first, bool counting)
{
    std::string csv;
    for (std::size_t i = 0; i < count; ++i)
        csv += (i == 0 ? "" : ",") + std::to_string(first == 0 ? 0 : counting ? first + i : first);
    return csv;
}

// A chunk of an infinite map's layer: 16 x 16, its one tile at its top left.
std::string chunk(long x, long y)
{
    return "<chunk x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"16\" height=\"16\">" + "1," +
           gids_csv(255, 0, false) + "</chunk>";
}

// What a finding says, but the map it names: that is the scratch file's
// for the extension, and the map's own for mapimport.
nlohmann::json without_map(nlohmann::json findings)
{
    for (nlohmann::json& finding : findings)
        finding.erase("map");
    return findings;
}

struct FindingsCase {
    const char* name;
    std::string map;
    std::vector<std::string> kinds;  // what mapimport finds, in order
};
}  // namespace

// Each kind of finding a level meets, as the extension's check shows it
// (and Export refuses the map with the first error): what mapimport's
// report of the map says, no more, no less.
TEST_F(TiledExtension, ShowsEachFindingOfMapimportsReportAndExportSaysTheFirstError)
{
    install_probe();
    const std::string chunks = "<data encoding=\"csv\">" + chunk(0, 0) + chunk(288, 0) + "</data>";
    const FindingsCase cases[] = {
        {"flipped", map_text(3, 1, tile_layer("ground", 3, 1, "1,2147483650,1")), {"flipped-tile"}},
        {"wide", map_text(256, 1, tile_layer("ground", 256, 1, gids_csv(256, 1, false))), {"map-size"}},
        {"many_tiles", map_text(16, 16, tile_layer("ground", 16, 16, gids_csv(256, 1, true))), {"too-many-cells"}},
        {"stray_tile",
         map_text(30, 20, " <layer name=\"ground\" width=\"30\" height=\"20\">" + chunks + "</layer>\n", "1"),
         {"map-size"}},
        {"drawn_otherwise",
         map_text(3, 1,
                  tile_layer("ground", 3, 1, "1,2,3", " opacity=\"0.5\"") + tile_layer("top", 3, 1, "0,0,0") +
                      " <imagelayer name=\"sky\"/>\n"),
         {"layers-not-imported", "image-layers", "layer-drawing"}},
    };
    for (const FindingsCase& one : cases) {
        const fs::path map = dir_ / (std::string(one.name) + ".tmx");
        std::ofstream(map) << one.map;
        const ProgramRun direct = mapimport({"--report", "json", "-q", "-o", "direct.bgd", map.filename().string()});
        const nlohmann::json expected = nlohmann::json::parse(direct.out);
        std::vector<std::string> kinds;
        for (const nlohmann::json& finding : expected["findings"])
            kinds.push_back(finding["kind"]);
        EXPECT_EQ(kinds, one.kinds) << one.name << ": " << direct.out;

        const fs::path probe = dir_ / (std::string(one.name) + ".probe");
        ASSERT_TRUE(tiled_export("tilewright-probe", map, probe)) << one.name;
        const nlohmann::json shown = nlohmann::json::parse(read_whole_file(probe));
        EXPECT_EQ(without_map(shown["findings"]), without_map(expected["findings"])) << one.name;
        const bool refused = expected["status"] != 0;
        EXPECT_EQ(shown["exported"], refused ? expected["findings"][0]["message"] : nlohmann::json("")) << one.name;
        EXPECT_EQ(fs::exists(probe.string() + ".bgd"), !refused) << one.name;
        EXPECT_EQ(shown["action"], "Check for BGD");
        EXPECT_NE(std::string(shown["tip"]).find("(Ctrl+Shift+B)"), std::string::npos) << shown["tip"];
    }
}

// The cell list the map property names numbers an Export as mapimport
// --cell-list numbers the map, and is only read: a tile new to it refuses
// the Export, the list as it was.
TEST_F(TiledExtension, ExportsWithTheCellListTheMapNamesAndNeverWritesIt)
{
    install_probe();
    fs::create_directories(dir_ / "maps");
    fs::create_directories(dir_ / "tiles");
    // The output a folder deeper than the map: the list is still the one
    // the map names from its own folder.
    fs::create_directories(dir_ / "out" / "deeper");
    const std::string property = " <properties><property name=\"tilewright_cell_list\" type=\"file\" "
                                 "value=\"../tiles/cells.json\"/></properties>\n";
    // One tileset file for the levels, which the list names. Without the
    // list, the gid 300 would be refused.
    const auto over_tileset_file = [](const std::string& map) {
        return std::regex_replace(map, std::regex("<tileset [^>]*/>"), "<tileset firstgid=\"1\" source=\"t.tsx\"/>");
    };
    std::ofstream(dir_ / "maps" / "t.tsx") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" "
                                              "name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"300\" "
                                              "columns=\"20\"/>\n";
    const std::string level = over_tileset_file(map_text(4, 1, property + tile_layer("ground", 4, 1, "20,7,7,300")));
    std::ofstream(dir_ / "maps" / "level.tmx") << level;
    std::ofstream(dir_ / "maps" / "plain.tmx")
        << over_tileset_file(map_text(4, 1, tile_layer("ground", 4, 1, "300,20,7,9")));
    // The game's list, made by its build from another level.
    ASSERT_EQ(mapimport({"-q", "--cell-list", "tiles/cells.json", "-o", "plain.bgd", "maps/plain.tmx"}).status, 0);
    const std::string list = read_whole_file(dir_ / "tiles" / "cells.json");
    const ProgramRun ours =
        mapimport({"-q", "--frozen", "--cell-list", "tiles/cells.json", "-o", "ours.bgd", "maps/level.tmx"});
    ASSERT_EQ(ours.status, 0) << ours.err;

    ASSERT_TRUE(tiled_export("bgd", dir_ / "maps" / "level.tmx", dir_ / "out" / "deeper" / "level.bgd"));
    EXPECT_EQ(escaped(read_whole_file(dir_ / "out" / "deeper" / "level.bgd")),
              escaped(read_whole_file(dir_ / "ours.bgd")));

    std::ofstream(dir_ / "maps" / "level.tmx") << std::regex_replace(level, std::regex("20,7,7,300"), "20,7,8,300");
    ASSERT_TRUE(tiled_export("tilewright-probe", dir_ / "maps" / "level.tmx", dir_ / "out" / "new.probe"));
    const nlohmann::json shown = nlohmann::json::parse(read_whole_file(dir_ / "out" / "new.probe"));
    EXPECT_EQ(shown["findings"][0]["kind"], "new-tile");
    EXPECT_EQ(shown["findings"][0]["x"], 2);
    // Export's scratch map is beside the map, as the check's is: both name
    // the tileset from there.
    EXPECT_NE(std::string(shown["exported"]).find("t.tsx at (2, 0) of layer \"ground\" has no cell in the cell list"),
              std::string::npos)
        << shown["exported"];
    EXPECT_FALSE(fs::exists(dir_ / "out" / "new.probe.bgd"));
    EXPECT_EQ(read_whole_file(dir_ / "tiles" / "cells.json"), list);
}

// Tiled with its window, offscreen, as a user meets the Issues view:
// activating a finding selects its layer (by its group path, or by its name
// alone) and centres the view on its tile.
TEST_F(TiledExtension, ActivatingAFindingSelectsItsLayerAndCentresTheViewOnItsTile)
{
    fs::copy_file(GUI_PROBE_PATH, dir_ / "home" / ".config" / "tiled" / "extensions" / "tiled_gui_probe.js");
    // 200 x 150 tiles of 8 pixels: larger than the window, so that the view
    // can move; the flipped tile at (150, 100).
    std::string ground = gids_csv(200 * 150, 1, false);
    const std::size_t at = (100 * 200 + 150) * 2;  // each gid "1,"
    ground.replace(at, 1, "2147483649");
    const std::string blank = gids_csv(200 * 150, 0, false);
    std::ofstream(dir_ / "flipped.tmx") << map_text(
        200, 150, tile_layer("ground", 200, 150, ground) + tile_layer("top", 200, 150, blank));
    // Warnings of a layer not imported and of an image layer in a group,
    // which the report names by its name alone.
    std::ofstream(dir_ / "drawn.tmx") << map_text(
        200, 150,
        " <group name=\"world\">\n" + tile_layer("ground", 200, 150, gids_csv(200 * 150, 1, false)) +
            " <imagelayer name=\"sky\"/>\n </group>\n" + tile_layer("top", 200, 150, blank));
    const std::vector<std::string> kinds[] = {{"flipped-tile"}, {"layers-not-imported", "image-layers"}};
    const std::vector<std::string> layers[] = {{"ground"}, {"top", "sky"}};
    const char* maps[] = {"flipped.tmx", "drawn.tmx"};
    for (int one = 0; one < 2; ++one) {
        const fs::path out = fs::absolute(dir_) / (std::string(maps[one]) + ".json");
        setenv("TILEWRIGHT_PROBE_OUT", out.c_str(), 1);
        // Tiled would open the last run's map again from its session.
        fs::remove_all(dir_ / "home" / ".local" / "share" / "tiled");
        const bool ran = run_reference(TILED_PATH, {maps[one]}, dir_);
        unsetenv("TILEWRIGHT_PROBE_OUT");
        ASSERT_TRUE(ran) << maps[one];
        const nlohmann::json shown = nlohmann::json::parse(read_whole_file(out));
        ASSERT_FALSE(shown.contains("error")) << shown["error"];
        std::vector<std::string> found;
        std::vector<std::string> chosen;
        for (std::size_t i = 0; i < shown["findings"].size(); ++i) {
            found.push_back(shown["findings"][i]["kind"]);
            chosen.push_back(shown["activated"][i]["layer"]);
        }
        EXPECT_EQ(found, kinds[one]) << shown.dump();
        EXPECT_EQ(chosen, layers[one]) << shown.dump();
    }
    // The flipped tile's centre, (150.5, 100.5) tiles of 8 pixels, to a pixel.
    const nlohmann::json flipped = nlohmann::json::parse(read_whole_file(dir_ / "flipped.tmx.json"));
    EXPECT_NEAR(double(flipped["activated"][0]["x"]), 1204, 1.5) << flipped.dump();
    EXPECT_NEAR(double(flipped["activated"][0]["y"]), 804, 1.5) << flipped.dump();
}
