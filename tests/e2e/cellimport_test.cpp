// cellimport as its users meet it, where a case needs more than a golden
// folder holds: the help and version, and its description packed by tilegen
// into the cells the tileset's image shows, and the same bytes on standard
// output (a file's, on every platform). Its formats, refusals and
// malformed inputs are golden cases (tests/golden/cellimport). And a round
// trip over tilesets a seeded generator makes: cellimport, tilegen, then
// tiledump --source gives back the lines cellimport wrote, each the place
// and properties the test put in the tileset.
#include "e2e/blank_png.h"
#include "picture/png_codec.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

class Cellimport : public ScratchDirTest<> {};

TEST_F(Cellimport, HelpNamesEveryOptionAndTheVersion)
{
    const ProgramRun help = run_program(CELLIMPORT_PATH, {"--help"}, dir_);
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--help", "--version", "-o, --output FILE", "--cell-list LIST", "-q, --quiet"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const ProgramRun version = run_program(CELLIMPORT_PATH, {"--version"}, dir_);
    EXPECT_EQ(version.out, as_console_text(std::string("cellimport (Tilewright) ") + TILEWRIGHT_VERSION + "\n"));
}

// The description tilegen packs into a CEL file whose records hold each
// tile's place and properties, and which tiledump --check finds clean.
TEST_F(Cellimport, ItsDescriptionIsWhatTilegenPacks)
{
    std::ofstream(dir_ / "t.tsx") << "<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
                                     "columns=\"2\">\n <image source=\"t.png\" width=\"32\" height=\"32\"/>\n"
                                     " <tile id=\"3\"><properties><property name=\"tpn\" type=\"int\" value=\"5\"/>"
                                     "</properties></tile>\n</tileset>\n";
    std::ofstream(dir_ / "t.png", std::ios::binary) << blank_png(32, 32);
    const ProgramRun made = run_program(CELLIMPORT_PATH, {"-q", "-o", "cells.txt", "t.tsx"}, dir_);
    ASSERT_EQ(made.status, 0) << made.err;
    // On standard output, the same bytes: a file's, line feeds alone.
    const ProgramRun shown = run_program(CELLIMPORT_PATH, {"t.tsx"}, dir_);
    EXPECT_EQ(escaped(shown.out), escaped(read_whole_file(dir_ / "cells.txt")));
    const ProgramRun checked = run_program(TILEDUMP_PATH, {"--check", "-q", "--description", "cells.txt"}, dir_);
    EXPECT_EQ(checked.status, 0) << checked.out;
    const ProgramRun packed =
        run_program(TILEGEN_PATH, {"-nc", "4", "-cw", "16", "-ch", "16", "-cel", "cells.txt", "-o", "t.cel"}, dir_);
    ASSERT_EQ(read_whole_file(dir_ / "t.cel").size(), 8u + 4 * 8) << packed.out;
    // Record 3: u 16, v 16, tpn 5 in the page word.
    EXPECT_EQ(escaped(read_whole_file(dir_ / "t.cel").substr(8 + 3 * 8)), escaped(bytes({16, 16, 0, 0, 0, 0, 5, 0})));
}
// The ten fields after u and v, as cel(5) names them, and the most each holds.
struct Field {
    const char* name;
    unsigned most;
};
constexpr Field kFields[] = {{"clx", 63}, {"cly", 511}, {"abe", 1}, {"flag0", 1}, {"flag1", 1},
                             {"tpn", 31}, {"abr", 3},   {"tpf", 3}, {"csn", 7},   {"bno", 1}};

// A property of `value`, typed as any of the types cellimport takes.
std::string property(const std::string& name, unsigned value, std::mt19937& random)
{
    const unsigned type = random() % 3;
    if (value <= 1 && type == 0)
        return "<property name=\"" + name + "\" type=\"bool\" value=\"" + (value ? "true" : "false") + "\"/>";
    return "<property name=\"" + name + "\" type=\"" + (type == 1 ? "float" : "int") + "\" value=\"" +
           std::to_string(value) + "\"/>";
}

TEST_F(Cellimport, SeededTilesetsComeBackThroughTilegenAndTiledumpAsTheLinesItWrote)
{
    std::mt19937 random(28);
    for (int round = 0; round < 30; ++round) {
        const unsigned width = 1 + random() % 24;
        const unsigned height = 1 + random() % 24;
        const unsigned spacing = random() % 4;
        // Tiled counts one margin where it counts the columns and rows: a
        // margin of a tile or more would make another column.
        const unsigned margin = random() % std::min(4u, std::min(width, height) + spacing);
        const unsigned columns = 1 + random() % std::min(6u, (255 - margin) / (width + spacing) + 1);
        const unsigned rows = 1 + random() % std::min(4u, (255 - margin) / (height + spacing) + 1);
        const unsigned count = columns * rows;
        const unsigned image_width = 2 * margin + columns * (width + spacing) - spacing;
        const unsigned image_height = 2 * margin + rows * (height + spacing) - spacing;
        std::ofstream(dir_ / "t.png", std::ios::binary) << blank_png(image_width, image_height);
        std::ostringstream tsx;
        tsx << "<tileset name=\"t\" tilewidth=\"" << width << "\" tileheight=\"" << height << "\" margin=\"" << margin
            << "\" spacing=\"" << spacing << "\" tilecount=\"" << count << "\" columns=\"" << columns
            << "\">\n <image source=\"t.png\" width=\"" << image_width << "\" height=\"" << image_height << "\"/>\n";
        std::string expected;
        for (unsigned tile = 0; tile < count; ++tile) {
            unsigned values[12] = {margin + tile % columns * (width + spacing),
                                   margin + tile / columns * (height + spacing)};
            std::string properties;
            if (random() % 4 == 0) {  // its own place
                values[0] = random() % 256;
                values[1] = random() % 256;
                properties += property("u", values[0], random) + property("v", values[1], random);
            }
            for (unsigned field = 0; field < 10; ++field)
                if (random() % 3 == 0) {
                    values[2 + field] = random() % (kFields[field].most + 1);
                    properties += property(kFields[field].name, values[2 + field], random);
                }
            if (!properties.empty())
                tsx << " <tile id=\"" << tile << "\"><properties>" << properties << "</properties></tile>\n";
            expected += std::to_string(tile) + "=";
            for (unsigned value = 0; value < 12; ++value)
                expected += std::to_string(values[value]) + (value == 11 ? "\n" : ",");
        }
        tsx << "</tileset>\n";
        std::ofstream(dir_ / "t.tsx") << tsx.str();
        const std::string what = "round " + std::to_string(round) + ":\n" + tsx.str();

        const ProgramRun made = run_program(CELLIMPORT_PATH, {"-q", "-o", "cells.txt", "t.tsx"}, dir_);
        ASSERT_EQ(made.status, 0) << what << made.err;
        EXPECT_EQ(read_whole_file(dir_ / "cells.txt"), expected) << what;
        fs::remove(dir_ / "t.cel");
        run_program(TILEGEN_PATH,
                    {"-nc", std::to_string(count), "-cw", std::to_string(width), "-ch", std::to_string(height), "-cel",
                     "cells.txt", "-o", "t.cel"},
                    dir_);
        const ProgramRun source = run_program(TILEDUMP_PATH, {"--source", "-o", "back.txt", "t.cel"}, dir_);
        ASSERT_EQ(source.status, 0) << what << source.err;
        EXPECT_EQ(read_whole_file(dir_ / "back.txt"), expected) << what;
    }
}
}  // namespace

namespace {
// A tileset image of random pixels, `columns` × `rows` tiles with their
// margin and spacing; every third tile repeats the one before it, so that
// a packed texture holds it once.
RgbaImage random_tileset_image(std::mt19937& random, unsigned side, unsigned columns, unsigned rows, unsigned margin,
                               unsigned spacing)
{
    RgbaImage image;
    image.width = 2 * margin + columns * side + (columns - 1) * spacing;
    image.height = 2 * margin + rows * side + (rows - 1) * spacing;
    image.pixels.resize(std::size_t{image.width} * image.height * 4);
    for (std::uint8_t& byte : image.pixels)
        byte = static_cast<std::uint8_t>(random());
    for (unsigned tile = 2; tile < columns * rows; tile += 3)
        for (unsigned y = 0; y < side; ++y) {
            const auto at = [&](unsigned index) {
                return &image.pixels[(std::size_t{margin + index / columns * (side + spacing) + y} * image.width +
                                      margin + index % columns * (side + spacing)) *
                                     4];
            };
            std::copy(at(tile - 1), at(tile - 1) + std::size_t{side} * 4, at(tile));
        }
    return image;
}

RgbaImage decoded(const fs::path& file) { return decode_png(read_whole_file(file)); }

// Levels over 2 to 4 tilesets of images up to 1024 pixels, margins and
// spacings: the cells of their cell list packed into one texture, drawn by
// the game's rule (tiledump --png --cells --image), are the map as its
// tiles draw it (tiledump --png --cell-list, which the reference tests
// hold against Tiled's own drawing).
TEST_F(Cellimport, APackedTextureDrawsEachLevelAsItsTilesetsDo)
{
    std::mt19937 random(35);
    unsigned pages_seen = 0;
    for (int round = 0; round < 6; ++round) {
        const unsigned side = std::vector<unsigned>{16, 24, 48, 64}[random() % 4];
        const unsigned tilesets = 2 + random() % 3;
        std::string map = "<map orientation=\"orthogonal\" width=\"16\" height=\"16\" tilewidth=\"" +
                          std::to_string(side) + "\" tileheight=\"" + std::to_string(side) + "\">";
        std::vector<unsigned> first_gids;
        unsigned next_gid = 1;
        for (unsigned t = 0; t < tilesets; ++t) {
            const unsigned margin = random() % 3;
            const unsigned spacing = random() % 3;
            const unsigned columns = 1 + random() % ((1024 - 2 * margin) / (side + spacing));
            const unsigned rows = 1 + random() % std::min(8u, (1024 - 2 * margin) / (side + spacing));
            const std::string name = "t" + std::to_string(t);
            std::ofstream(dir_ / (name + ".png"), std::ios::binary)
                << encode_png(random_tileset_image(random, side, columns, rows, margin, spacing));
            std::ofstream(dir_ / (name + ".tsx"))
                << "<tileset name=\"" << name << "\" tilewidth=\"" << side << "\" tileheight=\"" << side
                << "\" margin=\"" << margin << "\" spacing=\"" << spacing << "\" tilecount=\"" << columns * rows
                << "\" columns=\"" << columns << "\"><image source=\"" << name << ".png\"/></tileset>";
            map += "<tileset firstgid=\"" + std::to_string(next_gid) + "\" source=\"" + name + ".tsx\"/>";
            first_gids.push_back(next_gid);
            next_gid += columns * rows;
        }
        // 16 x 16 positions, one in six blank (at most 213 tiles, within a
        // list), half the others among the first tileset's first tiles, so
        // that tiles of the same pixels are used.
        std::string data;
        const unsigned few = std::min(12u, first_gids.size() > 1 ? first_gids[1] - 1 : 12u);
        for (unsigned at = 0; at < 256; ++at) {
            const unsigned kind = random() % 12;
            const unsigned gid = kind < 2 ? 0 : kind < 7 ? 1 + random() % few : 1 + random() % (next_gid - 1);
            data += (at ? "," : "") + std::to_string(gid);
        }
        map += "<layer name=\"g\" width=\"16\" height=\"16\"><data encoding=\"csv\">" + data + "</data></layer></map>";
        std::ofstream(dir_ / "m.tmx") << map;
        fs::remove(dir_ / "cells.json");
        const std::string what = "round " + std::to_string(round) + ", tiles of " + std::to_string(side);

        ASSERT_EQ(run_program(MAPIMPORT_PATH, {"-q", "--cell-list", "cells.json", "m.tmx"}, dir_).status, 0) << what;
        const ProgramRun packed =
            run_program(CELLIMPORT_PATH, {"--cell-list", "cells.json", "--pack", "tex.png", "-o", "c.txt"}, dir_);
        ASSERT_EQ(packed.status, 0) << what << packed.err;
        const std::string description = read_whole_file(dir_ / "c.txt");
        const std::string count = std::to_string(std::count(description.begin(), description.end(), '\n'));
        fs::remove(dir_ / "t.cel");
        run_program(
            TILEGEN_PATH,
            {"-nc", count, "-cw", std::to_string(side), "-ch", std::to_string(side), "-cel", "c.txt", "-o", "t.cel"},
            dir_);
        const ProgramRun game = run_program(
            TILEDUMP_PATH, {"--png", "-o", "game.png", "--cells", "t.cel", "--image", "tex.png", "m.bgd"}, dir_);
        ASSERT_EQ(game.status, 0) << what << game.err;
        const ProgramRun tiles =
            run_program(TILEDUMP_PATH, {"--png", "-o", "tiles.png", "--cell-list", "cells.json", "m.bgd"}, dir_);
        ASSERT_EQ(tiles.status, 0) << what << tiles.err;
        const RgbaImage drawn = decoded(dir_ / "game.png");
        const RgbaImage expected = decoded(dir_ / "tiles.png");
        EXPECT_EQ(drawn.width, expected.width) << what;
        EXPECT_TRUE(drawn.pixels == expected.pixels) << what;
        // Fewer rectangles than cells: the tiles of the same pixels share
        // one; tiles of 64 pixels, 16 to a page, take several pages.
        std::smatch said;
        ASSERT_TRUE(std::regex_search(packed.out, said, std::regex("(\\d+) rectangles? .* in (\\d+) pages?")))
            << packed.out;
        EXPECT_LT(std::stoul(said[1]), std::stoul(count)) << what;
        EXPECT_EQ(std::stoul(said[2]) > 1, std::stoul(said[1]) > (256 / side) * (256 / side)) << what;
        pages_seen = std::max(pages_seen, static_cast<unsigned>(std::stoul(said[2])));
        // The CEL file's sheet over the texture shows every cell within its
        // page, none over another: no fault, status 0.
        const ProgramRun sheet =
            run_program(TILEDUMP_PATH, {"--png", "-o", "sheet.png", "--image", "tex.png", "t.cel"}, dir_);
        EXPECT_EQ(sheet.status, 0) << what << sheet.err;
    }
    EXPECT_GT(pages_seen, 4u);
}
}  // namespace
