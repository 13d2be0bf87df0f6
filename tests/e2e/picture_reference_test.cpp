// tiledump --png held against Tiled's own renderer (tmxrasterizer, run
// headless): every layer of Tiled's example maps that imports is drawn as
// Tiled draws it; so are maps of a seeded generator over tilesets the test
// makes (margin, spacing, a colour key, clear pixels, tiles larger and
// smaller than the cells, a tile offset); and the numbered tileset that
// --tiled writes is drawn by Tiled as --png draws the palette. Pictures are
// compared decoded, every pixel's RGBA.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"
#include "tiled_examples.h"

#include "picture/png_codec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class PictureReference : public ScratchDirTest<> {
protected:
    bool reference(const std::string& program, const std::vector<std::string>& args) const
    {
        return run_reference(program, args, dir_);
    }
    bool rasterize(const fs::path& map, const std::string& layer = "") const
    {
        std::vector<std::string> args;
        if (!layer.empty())
            args = {"--show-layer", layer};
        args.push_back(map.string());
        args.push_back((dir_ / "tiled.png").string());
        return reference(TMXRASTERIZER_PATH, args);
    }
    ProgramRun tiledump(const std::vector<std::string>& args) const { return run_program(TILEDUMP_PATH, args, dir_); }

    // "" when tiledump's picture is Tiled's, else where they part.
    std::string difference() const
    {
        const RgbaImage ours = decode_png(read_whole_file(dir_ / "ours.png"));
        const RgbaImage tiled = decode_png(read_whole_file(dir_ / "tiled.png"));
        if (ours.width != tiled.width || ours.height != tiled.height)
            return "tiledump draws " + std::to_string(ours.width) + " x " + std::to_string(ours.height) +
                   " pixels, Tiled " + std::to_string(tiled.width) + " x " + std::to_string(tiled.height);
        for (std::size_t at = 0; at < ours.pixels.size(); at += 4)
            if (!std::equal(&ours.pixels[at], &ours.pixels[at] + 4, &tiled.pixels[at])) {
                const std::size_t pixel = at / 4;
                auto rgba = [at](const RgbaImage& image) {
                    return std::to_string(image.pixels[at]) + "," + std::to_string(image.pixels[at + 1]) + "," +
                           std::to_string(image.pixels[at + 2]) + "," + std::to_string(image.pixels[at + 3]);
                };
                return "pixel (" + std::to_string(pixel % ours.width) + ", " + std::to_string(pixel / ours.width) +
                       "): tiledump " + rgba(ours) + ", Tiled " + rgba(tiled);
            }
        return "";
    }
};

// A layer that a BGD file draws the same: fully opaque, visible, in place,
// untinted, at the top of the map.
bool drawn_as_it_stands(const json& layer)
{
    return layer.value("type", "") == "tilelayer" && layer.value("opacity", 1.0) == 1.0 &&
           layer.value("visible", true) && layer.value("offsetx", 0.0) == 0.0 && layer.value("offsety", 0.0) == 0.0 &&
           !layer.contains("tintcolor");
}

// A tileset that --png can draw as Tiled does: one image, no animation.
bool one_still_image(const json& tileset)
{
    if (!tileset.contains("image"))
        return false;
    for (const json& tile : tileset.value("tiles", json::array()))
        if (tile.contains("animation") || tile.contains("image"))
            return false;
    return true;
}

TEST_F(PictureReference, EveryExampleLayerThatImportsIsDrawnAsTiledDrawsIt)
{
    ASSERT_TRUE(copy_tiled_examples(dir_));
    int compared = 0;
    int with_options = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "examples")) {
        const fs::path map = entry.path();
        if (map.extension() != ".tmx")
            continue;
        // Tiled's reading, the tilesets embedded, their images named from dir_.
        ASSERT_TRUE(reference(
            TILED_PATH, {"--export-map", "json", "--embed-tilesets", map.string(), (dir_ / "read.json").string()}))
            << map;
        const json read = json::parse(read_whole_file(dir_ / "read.json"));
        if (read["orientation"] != "orthogonal" || read["tilesets"].empty() ||
            !std::all_of(read["tilesets"].begin(), read["tilesets"].end(), one_still_image))
            continue;
        json tileset = read["tilesets"][0];
        tileset.erase("firstgid");
        std::ofstream(dir_ / "tileset.tsj") << tileset.dump();
        for (const json& layer : read["layers"]) {
            if (!drawn_as_it_stands(layer))
                continue;
            const std::string name = layer["name"];
            fs::remove(dir_ / "o.bgd");
            // With the options a level needs: its flips, its ids past 254.
            const LayerImport import = import_layer(dir_, map, name, dir_ / "o.bgd");
            if (import.run.status != 0 || (read["tilesets"].size() != 1 && !import.listed))
                continue;  // refusals are the bridge's own tests; one tileset draws gid - 1 alone
            std::vector<std::string> args = {"--png", "-o", "ours.png"};
            if (import.listed)
                args.insert(args.end(), {"--cell-list", "cells.json"});
            else
                args.insert(args.end(), {"--tileset", "tileset.tsj"});
            if (import.flips)
                args.insert(args.end(), {"--flip-bits", "13,14,15"});
            args.push_back("o.bgd");
            const ProgramRun drawn = tiledump(args);
            ASSERT_EQ(drawn.status, 0) << map << " layer " << name << ": " << drawn.err;
            with_options += import.flips || import.listed;
            ASSERT_TRUE(rasterize(map, name)) << map;
            EXPECT_EQ(difference(), "") << map << " layer " << name;
            ++compared;
        }
    }
    EXPECT_GE(compared, 4) << "too few example layers drawn to tell anything";
    EXPECT_GE(with_options, 2) << "too few example layers with flips or ids past 254 drawn";
}

// A tileset image of `columns` × `rows` tiles with margin and spacing: each
// pixel a seeded colour, about one in eight the key colour ff00ff and one in
// eight clear. No pixel is half transparent: Tiled keeps its pictures
// premultiplied, which rounds those.
std::string tileset_image(std::mt19937& random, unsigned tile_width, unsigned tile_height, unsigned columns,
                          unsigned rows, unsigned margin, unsigned spacing)
{
    RgbaImage image;
    image.width = 2 * margin + columns * tile_width + (columns - 1) * spacing;
    image.height = 2 * margin + rows * tile_height + (rows - 1) * spacing;
    for (std::size_t i = 0; i < std::size_t{image.width} * image.height; ++i) {
        const unsigned kind = random() % 8;
        const std::uint32_t colour = static_cast<std::uint32_t>(random());
        if (kind == 0)
            image.pixels.insert(image.pixels.end(), {255, 0, 255, 255});
        else if (kind == 1)
            image.pixels.insert(image.pixels.end(), {0, 0, 0, 0});
        else
            image.pixels.insert(image.pixels.end(),
                                {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16), 255});
    }
    return encode_png(image);
}

// A map of `width` × `height` cells of `cell` pixels: seeded indexes below
// `tiles`, one position in five blank.
std::string random_map(std::mt19937& random, int width, int height, int cell_width, int cell_height, int tiles)
{
    std::string bgd = bytes({0x23, 0, 0, 0, width, height, cell_width, cell_height});
    for (int i = 0; i < width * height; ++i)
        bgd += random() % 5 == 0 ? bytes({0xFF, 0xFF}) : bytes({static_cast<int>(random() % tiles), 0});
    return bgd;
}

struct SheetCase {
    unsigned tile_width, tile_height;
    int offset_x, offset_y;
};

TEST_F(PictureReference, SeededMapsOverMadeTilesetsAreDrawnAsTiledDrawsThem)
{
    std::mt19937 random(18);
    // Cells of 8 × 8 pixels; tiles of that size, larger, smaller, moved.
    const SheetCase cases[] = {{8, 8, 0, 0}, {12, 20, 0, 0}, {6, 5, 0, 0}, {8, 8, -3, 4}, {16, 10, 5, -7}};
    for (const SheetCase& sheet : cases) {
        const std::string what = std::to_string(sheet.tile_width) + "x" + std::to_string(sheet.tile_height) +
                                 " tiles offset " + std::to_string(sheet.offset_x) + "," +
                                 std::to_string(sheet.offset_y);
        std::ofstream(dir_ / "tiles.png", std::ios::binary)
            << tileset_image(random, sheet.tile_width, sheet.tile_height, 5, 4, 2, 3);
        std::ofstream(dir_ / "t.tsx") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" "
                                         "name=\"t\" tilewidth=\""
                                      << sheet.tile_width << "\" tileheight=\"" << sheet.tile_height
                                      << "\" spacing=\"3\" margin=\"2\" tilecount=\"20\" columns=\"5\">\n"
                                      << " <tileoffset x=\"" << sheet.offset_x << "\" y=\"" << sheet.offset_y
                                      << "\"/>\n <image source=\"tiles.png\" trans=\"ff00ff\"/>\n</tileset>\n";
        for (int round = 0; round < 3; ++round) {
            const int width = 1 + static_cast<int>(random() % 30);
            const int height = 1 + static_cast<int>(random() % 20);
            std::ofstream(dir_ / "r.bgd", std::ios::binary) << random_map(random, width, height, 8, 8, 20);
            const ProgramRun exported = tiledump({"--tiled", "-o", "r.tmx", "--tileset", "t.tsx", "r.bgd"});
            ASSERT_EQ(exported.status, 0) << exported.err;
            ASSERT_TRUE(rasterize(dir_ / "r.tmx")) << what;
            const ProgramRun drawn = tiledump({"--png", "-o", "ours.png", "--tileset", "t.tsx", "r.bgd"});
            ASSERT_EQ(drawn.status, 0) << drawn.err;
            EXPECT_EQ(difference(), "") << what << ", a map of " << width << " x " << height;
        }
    }
}

// An image collection whose ids run past its count (Tiled keeps a tile's
// id when another is deleted), one image keyed: tiledump --png draws it as
// Tiled does, the ids it lacks left clear.
TEST_F(PictureReference, AnImageCollectionOfIdsPastItsCountIsDrawnAsTiledDrawsIt)
{
    std::mt19937 random(31);
    std::ofstream(dir_ / "t.tsx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"t\" "
           "tilewidth=\"8\" tileheight=\"8\" tilecount=\"3\" columns=\"0\">\n"
           " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n"
           " <tile id=\"0\"><image source=\"a.png\" width=\"8\" height=\"8\"/></tile>\n"
           " <tile id=\"2\"><image source=\"b.png\" trans=\"ff00ff\" width=\"8\" height=\"8\"/>"
           "</tile>\n <tile id=\"5\"><image source=\"c.png\" width=\"8\" height=\"8\"/></tile>\n"
           "</tileset>\n";
    for (const char* image : {"a.png", "b.png", "c.png"})
        std::ofstream(dir_ / image, std::ios::binary) << tileset_image(random, 8, 8, 1, 1, 0, 0);
    for (int round = 0; round < 3; ++round) {
        const int width = 1 + static_cast<int>(random() % 20);
        const int height = 1 + static_cast<int>(random() % 12);
        // Each position one of the collection's ids, or blank.
        std::string bgd = bytes({0x23, 0, 0, 0, width, height, 8, 8});
        for (int i = 0; i < width * height; ++i) {
            const int pick = static_cast<int>(random() % 4);
            bgd += pick == 3 ? bytes({0xFF, 0xFF}) : bytes({pick == 0 ? 0 : pick == 1 ? 2 : 5, 0});
        }
        std::ofstream(dir_ / "r.bgd", std::ios::binary) << bgd;
        const ProgramRun exported = tiledump({"--tiled", "-o", "r.tmx", "--tileset", "t.tsx", "r.bgd"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        ASSERT_TRUE(rasterize(dir_ / "r.tmx"));
        const ProgramRun drawn = tiledump({"--png", "-o", "ours.png", "--tileset", "t.tsx", "r.bgd"});
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        EXPECT_EQ(difference(), "") << "a map of " << width << " x " << height;
    }
}

// Maps whose ATTR entries keep every kind of flip in bits 13, 14 and 15
// (as mapimport --flip-bits 13,14,15 writes them), over square tiles the
// cell's size and larger: tiledump --tiled writes the flips back into the
// gids, which Tiled draws as tiledump --png does and which mapimport brings
// back to the same bytes.
TEST_F(PictureReference, FlippedTilesAreDrawnAsTiledDrawsThem)
{
    std::mt19937 random(26);
    for (const unsigned side : {8u, 12u}) {
        std::ofstream(dir_ / "tiles.png", std::ios::binary) << tileset_image(random, side, side, 5, 4, 2, 3);
        std::ofstream(dir_ / "t.tsx") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" "
                                         "name=\"t\" tilewidth=\""
                                      << side << "\" tileheight=\"" << side
                                      << "\" spacing=\"3\" margin=\"2\" tilecount=\"20\" columns=\"5\">\n"
                                      << " <image source=\"tiles.png\" trans=\"ff00ff\"/>\n</tileset>\n";
        const int width = 12;
        const int height = 7;
        std::string bgd = random_map(random, width, height, 8, 8, 20);
        bgd[3] = static_cast<char>(0xC0);  // ATTR on, 16 bits
        // Flips on tiles only, as mapimport writes them: a blank has none.
        for (int i = 0; i < width * height; ++i)
            bgd += bgd[8 + 2 * i + 1] == '\xFF' ? bytes({0, 0}) : bytes({0, (i % 8) << 5});
        std::ofstream(dir_ / "r.bgd", std::ios::binary) << bgd;
        const std::string what = std::to_string(side) + "-pixel tiles";
        const ProgramRun exported =
            tiledump({"--tiled", "-o", "r.tmx", "--tileset", "t.tsx", "--flip-bits", "13,14,15", "r.bgd"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        ASSERT_TRUE(rasterize(dir_ / "r.tmx", "cells")) << what;
        const ProgramRun drawn =
            tiledump({"--png", "-o", "ours.png", "--tileset", "t.tsx", "--flip-bits", "13,14,15", "r.bgd"});
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        EXPECT_EQ(difference(), "") << what;
        const ProgramRun back = run_program(MAPIMPORT_PATH, {"-q", "-o", "back.bgd", "r.tmx"}, dir_);
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(escaped(read_whole_file(dir_ / "back.bgd")), escaped(bgd)) << what;
    }
}

TEST_F(PictureReference, TheNumberedTilesetOfTiledIsThePalettePicture)
{
    std::mt19937 random(5);
    const std::pair<int, int> cells[] = {{8, 8}, {16, 12}, {5, 9}, {40, 32}};
    for (const auto& [cell_width, cell_height] : cells) {
        std::ofstream(dir_ / "r.bgd", std::ios::binary)
            << random_map(random, 1 + static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 16), cell_width,
                          cell_height, 255);
        const ProgramRun exported = tiledump({"--tiled", "-o", "r.tmx", "r.bgd"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        ASSERT_TRUE(rasterize(dir_ / "r.tmx"));
        ASSERT_EQ(tiledump({"--png", "-o", "ours.png", "r.bgd"}).status, 0);
        EXPECT_EQ(difference(), "") << "cells of " << cell_width << " x " << cell_height;
    }
}
// The example level, three ways: from its tileset, as the game draws it
// from the cells cellimport and tilegen make of that tileset, and as Tiled
// draws the map itself.
TEST_F(PictureReference, TheExampleLevelIsOnePictureFromTheTilesetTheCellsAndTiled)
{
    const fs::path examples = fs::path(EXAMPLES_DIR);
    ASSERT_EQ(run_program(CELLIMPORT_PATH, {"-q", "-o", "cells.txt", (examples / "cells.tsx").string()}, dir_).status,
              0);
    const ProgramRun packed =
        run_program(TILEGEN_PATH, {"-nc", "9", "-cw", "16", "-ch", "16", "-cel", "cells.txt", "-o", "cells.cel"}, dir_);
    ASSERT_TRUE(fs::exists(dir_ / "cells.cel")) << packed.out;
    const ProgramRun imported = run_program(
        MAPIMPORT_PATH, {"-q", "--cells", "cells.cel", "-o", "level.bgd", (examples / "level.tmx").string()}, dir_);
    ASSERT_EQ(imported.status, 0) << imported.err;
    ASSERT_TRUE(rasterize(examples / "level.tmx"));

    const ProgramRun from_tileset =
        tiledump({"--png", "-o", "ours.png", "--tileset", (examples / "cells.tsx").string(), "level.bgd"});
    ASSERT_EQ(from_tileset.status, 0) << from_tileset.err;
    EXPECT_EQ(difference(), "") << "--tileset";
    const ProgramRun from_cells = tiledump(
        {"--png", "-o", "ours.png", "--cells", "cells.cel", "--image", (examples / "tiles.png").string(), "level.bgd"});
    ASSERT_EQ(from_cells.status, 0) << from_cells.err;
    EXPECT_EQ(difference(), "") << "--cells --image";
}

// The level as the game draws it, opened in Tiled: tiledump --tiled over
// a tileset of the cells cut from their image (flips as flipped tiles) is
// drawn by Tiled as tiledump --png --cells --image draws it.
TEST_F(PictureReference, AMapOverItsCellsArtIsDrawnByTiledAsTheGameDrawsIt)
{
    const fs::path examples = fs::path(EXAMPLES_DIR);
    ASSERT_EQ(run_program(CELLIMPORT_PATH, {"-q", "-o", "cells.txt", (examples / "cells.tsx").string()}, dir_).status,
              0);
    run_program(TILEGEN_PATH, {"-nc", "9", "-cw", "16", "-ch", "16", "-cel", "cells.txt", "-o", "cells.cel"}, dir_);
    ASSERT_TRUE(fs::exists(dir_ / "cells.cel"));
    // Flipped tiles too, their flips kept in ATTR bits 13 to 15.
    std::ofstream(dir_ / "level.tmx") << std::regex_replace(
        read_whole_file(examples / "level.tmx"), std::regex("\n4,0,6,6,0,5,"), "\n4,0,2147483654,1610612742,0,5,");
    for (const char* name : {"cells.tsx", "tiles.png"})
        fs::copy_file(examples / name, dir_ / name);
    const ProgramRun imported = run_program(
        MAPIMPORT_PATH, {"-q", "--flip-bits", "13,14,15", "--atl", "16", "-o", "level.bgd", "level.tmx"}, dir_);
    ASSERT_EQ(imported.status, 0) << imported.err;
    const ProgramRun opened = tiledump({"--tiled", "-o", "opened.tmx", "--cells", "cells.cel", "--image", "tiles.png",
                                        "--flip-bits", "13,14,15", "level.bgd"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_TRUE(fs::exists(dir_ / "opened-art.png"));
    ASSERT_TRUE(rasterize(dir_ / "opened.tmx", "cells"));
    const ProgramRun drawn = tiledump({"--png", "-o", "ours.png", "--cells", "cells.cel", "--image", "tiles.png",
                                       "--flip-bits", "13,14,15", "level.bgd"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(difference(), "");
    // And it imports back to the same bytes.
    const ProgramRun back = run_program(MAPIMPORT_PATH, {"-q", "-o", "back.bgd", "opened.tmx"}, dir_);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(escaped(read_whole_file(dir_ / "back.bgd")), escaped(read_whole_file(dir_ / "level.bgd")));
}

// Two of Tiled's example maps, each a game's level set: every tile layer
// imported over one cell list (the flips kept where a layer has them), the
// list's cells packed into one texture (the beach tileset is 576 x 416
// pixels: six pages) and packed by tilegen. Each layer as the game draws
// it, from the cells and the texture, is the layer as Tiled draws it.
TEST_F(PictureReference, ALevelSetFromItsPackedTextureIsEachLayerAsTiledDrawsIt)
{
    ASSERT_TRUE(copy_tiled_examples(dir_));
    int compared = 0;
    for (const char* name : {"rpg/island.tmx", "orthogonal-outside.tmx"}) {
        const fs::path map = dir_ / "examples" / name;
        fs::remove_all(dir_ / "set");
        fs::create_directories(dir_ / "set");
        fs::remove(dir_ / "cells.json");
        std::vector<std::string> flips;
        std::vector<std::string> args = {"--all-layers", "--output-dir", "set", "--cell-list", "cells.json"};
        args.push_back(map.string());
        ProgramRun imported = run_program(MAPIMPORT_PATH, args, dir_);
        if (imported.status == 1 && imported.err.find("--flip-bits H,V,D keeps") != std::string::npos) {
            flips = {"--flip-bits", "13,14,15"};
            args.insert(args.begin(), flips.begin(), flips.end());
            imported = run_program(MAPIMPORT_PATH, args, dir_);
        }
        ASSERT_EQ(imported.status, 0) << name << ": " << imported.err;
        const ProgramRun packed =
            run_program(CELLIMPORT_PATH, {"-q", "--cell-list", "cells.json", "--pack", "tex.png", "-o", "c.txt"}, dir_);
        ASSERT_EQ(packed.status, 0) << name << ": " << packed.err;
        const std::string description = read_whole_file(dir_ / "c.txt");
        fs::remove(dir_ / "t.cel");
        run_program(TILEGEN_PATH,
                    {"-nc", std::to_string(std::count(description.begin(), description.end(), '\n')), "-cw", "16",
                     "-ch", "16", "-cel", "c.txt", "-o", "t.cel"},
                    dir_);
        ASSERT_TRUE(reference(TILED_PATH, {"--export-map", "json", map.string(), (dir_ / "read.json").string()}));
        const json read = json::parse(read_whole_file(dir_ / "read.json"));
        // The BGD files in the order of the layers, as mapimport names them.
        std::smatch wrote;
        std::string said = imported.out;
        for (const json& layer : read["layers"]) {
            if (layer.value("type", "") != "tilelayer")
                continue;
            ASSERT_TRUE(std::regex_search(said, wrote, std::regex("wrote (\\S+): "))) << said;
            const std::string bgd = wrote[1];
            said = wrote.suffix();
            if (!drawn_as_it_stands(layer))
                continue;
            std::vector<std::string> draw = {"--png", "-o", "ours.png", "--cells", "t.cel", "--image", "tex.png"};
            draw.insert(draw.end(), flips.begin(), flips.end());
            draw.push_back(bgd);
            const ProgramRun drawn = tiledump(draw);
            ASSERT_EQ(drawn.status, 0) << name << " " << bgd << ": " << drawn.err;
            ASSERT_TRUE(rasterize(map, layer["name"]));
            EXPECT_EQ(difference(), "") << name << " layer " << layer["name"];
            ++compared;
        }
    }
    EXPECT_GE(compared, 5);
}

// A map over three tilesets of tiles of several sizes and offsets, its
// tiles numbered in a cell list: tiledump --png --cell-list draws it as
// Tiled does, each tile anchored at the bottom left of its cell and the
// larger ones over their neighbours, row by row.
TEST_F(PictureReference, TilesOfSeveralSizesAreDrawnAsTiledDrawsThem)
{
    std::mt19937 random(37);
    struct Sheet {
        unsigned width, height;
        int offset_x, offset_y;
    };
    const Sheet sheets[] = {{16, 16, 0, 0}, {32, 48, 0, 0}, {24, 8, 3, -2}};
    std::string map = "<map orientation=\"orthogonal\" width=\"14\" height=\"9\" tilewidth=\"16\" "
                      "tileheight=\"16\">";
    for (std::size_t t = 0; t < 3; ++t) {
        const std::string name = "s" + std::to_string(t);
        std::ofstream(dir_ / (name + ".png"), std::ios::binary)
            << tileset_image(random, sheets[t].width, sheets[t].height, 4, 2, 1, 2);
        std::ofstream(dir_ / (name + ".tsx"))
            << "<tileset name=\"" << name << "\" tilewidth=\"" << sheets[t].width << "\" tileheight=\""
            << sheets[t].height << "\" spacing=\"2\" margin=\"1\" tilecount=\"8\" columns=\"4\">"
            << "<tileoffset x=\"" << sheets[t].offset_x << "\" y=\"" << sheets[t].offset_y << "\"/>"
            << "<image source=\"" << name << ".png\" trans=\"ff00ff\"/></tileset>";
        map += "<tileset firstgid=\"" + std::to_string(1 + 8 * t) + "\" source=\"" + name + ".tsx\"/>";
    }
    std::string data;
    for (int at = 0; at < 14 * 9; ++at)
        data += (at ? "," : "") + std::to_string(random() % 4 == 0 ? 0 : 1 + random() % 24);
    map += "<layer name=\"g\" width=\"14\" height=\"9\"><data encoding=\"csv\">" + data + "</data></layer></map>";
    std::ofstream(dir_ / "sizes.tmx") << map;
    ASSERT_EQ(run_program(MAPIMPORT_PATH, {"-q", "--cell-list", "cells.json", "sizes.tmx"}, dir_).status, 0);
    const ProgramRun drawn = tiledump({"--png", "-o", "ours.png", "--cell-list", "cells.json", "sizes.bgd"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_TRUE(rasterize(dir_ / "sizes.tmx"));
    EXPECT_EQ(difference(), "");
}
}  // namespace
