// tiledump --png as its users meet it: what each bad input says, with which
// status, and that it leaves no picture; a tileset's tiles drawn with their
// grid, colour key and marks; and --tiled's numbered tileset when no
// tileset is given. The pictures are compared decoded, pixel by pixel.
// How Tiled itself draws the same maps is in picture_reference_test.cpp.
#include "e2e/blank_png.h"
#include "e2e/gzip_text.h"
#include "e2e/png_table.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"

#include "picture/png_codec.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace png_rows;

// Runs once for each PngFault row: it writes the row's files into dir_, runs tiledump with the
// row's arguments, then checks status, output, message and what is left in the directory. The
// checks are EXPECT, not ASSERT, so one run reports everything that differs for a row.
TEST_P(TiledumpPngFault, SaysWhyAndLeavesNoPicture)
{
    const PngFault& row = GetParam();
    // Names the row puts in the directory, kept in a set so that the later comparison does not
    // depend on the order in which the directory is listed.
    std::set<std::string> made;
    for (const auto& [name, contents] : row.files) {
        // 8 x 4 pixels is two 4 x 4 tiles side by side. The colour does not matter to these rows,
        // since none of them gets as far as a picture.
        const std::string image = png_of(8, 4, [](auto, auto) { return Pixel{1, 2, 3, 255}; });
        // Contents of exactly "PNG" are a placeholder, swapped here for the real image; other
        // contents are written as they stand, in binary so that no newline is translated. The
        // stream is a temporary that closes at the end of the statement, so the file is complete
        // before tiledump reads it.
        std::ofstream(dir_ / name, std::ios::binary) << (contents == "PNG" ? image : contents);
        made.insert(name);
    }
    // The rows name their files without a directory, so the tool has to run with dir_ as its
    // working directory for those names, and the messages that repeat them, to match.
    const ProgramRun run = run_program(TILEDUMP_PATH, row.args, dir_);
    EXPECT_EQ(run.status, row.status) << run.err;
    // Even a refused run must keep standard output empty: the complaint belongs on standard error
    // alone.
    EXPECT_EQ(run.out, "");
    // A search rather than an equality, because some rows give just the start of a message. The
    // row damaged_png stops after "cannot be read: " and leaves the reason that follows open.
    EXPECT_NE(run.err.find(as_console_text(row.err_has)), std::string::npos) << run.err;
    // Equality works both ways: an extra name is a leftover, and a missing one is an input that
    // the run deleted. Where the output is also an input, as in over_the_map, the names cannot
    // show an overwrite, which is why contents are compared next.
    EXPECT_EQ(directory_entries(dir_), made) << "a picture or a temporary file was left";
    for (const auto& [name, contents] : row.files) {
        // For a placeholder row the string holds "PNG" and not the bytes that were written, so
        // comparing it with the file would fail on an untouched image.
        if (contents != "PNG") {
            EXPECT_EQ(read_whole_file(dir_ / name), contents) << name << " was changed";
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, TiledumpPngFault,
    testing::Values(
        PngFault{"missing_tileset", {{"m.bgd", kMap}}, kDraw, 2, "tiledump: t.tsx: cannot be read: No such file or directory\n"},
        PngFault{"tileset_not_xml", {{"m.bgd", kMap}, {"t.tsx", "<tileset"}}, kDraw, 2,
                 "tiledump: t.tsx:1: not well-formed XML"},
        PngFault{"missing_image", {{"m.bgd", kMap}, {"t.tsx", tsx(kImage)}}, kDraw, 2,
                 "tiledump: img.png (the image of t.tsx) cannot be read: No such file or directory\n"},
        PngFault{"image_not_png", {{"m.bgd", kMap}, {"t.tsx", tsx(kImage)}, {"img.png", "GIF89a"}}, kDraw, 2,
                 "tiledump: img.png: not a PNG image\n"},
        PngFault{"damaged_png", {{"m.bgd", kMap}, {"t.tsx", tsx(kImage)},
                 {"img.png", bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'})}},
                 kDraw, 2, "tiledump: img.png: a PNG image that cannot be read: "},
        PngFault{"several_images", {{"m.bgd", kMap}, {"img.png", "PNG"},
                 {"t.tsx", tsx(kImage + " <tile id=\"0\"><image source=\"img.png\"/></tile>\n")}}, kDraw, 2,
                 "tiledump: t.tsx has several images: --png draws from one\n"},
        PngFault{"image_collection_of_another_size", {{"m.bgd", kMap}, {"img.png", blank_png(3, 3)},
                 {"t.tsx", tsx(" <tile id=\"0\"><image source=\"img.png\"/></tile>\n"
                               " <tile id=\"1\"><image source=\"img.png\"/></tile>\n")}}, kDraw, 2,
                 "tiledump: t.tsx: the tile 0's image img.png is 3 x 3 pixels: --png draws an image collection "
                 "whose tiles are 4 x 4, its tile size\n"},
        PngFault{"no_image", {{"m.bgd", kMap}, {"t.tsx", tsx("")}}, kDraw, 2,
                 "tiledump: t.tsx has no image: --png draws from a tileset's image\n"},
        PngFault{"no_tile_size", {{"m.bgd", kMap}, {"img.png", "PNG"}, {"t.tsx", tsx(kImage, "tilecount=\"2\"")}},
                 kDraw, 2, "tiledump: t.tsx has no usable tile size, spacing or margin\n"},
        PngFault{"negative_spacing", {{"m.bgd", kMap}, {"img.png", "PNG"},
                 {"t.tsx", tsx(kImage, "tilewidth=\"4\" tileheight=\"4\" spacing=\"-1\"")}}, kDraw, 2,
                 "tiledump: t.tsx has no usable tile size, spacing or margin\n"},
        PngFault{"trans_not_rrggbb", {{"m.bgd", kMap}, {"img.png", "PNG"},
                 {"t.tsx", tsx(" <image source=\"img.png\" trans=\"red\"/>\n")}}, kDraw, 2,
                 "tiledump: t.tsx: the image's trans colour \"red\" is not rrggbb\n"},
        PngFault{"cel_file_without_image", {{"m.bgd", kCel}}, {"--png", "-o", "p.png", "m.bgd"}, 2,
                 "tiledump: m.bgd is a CEL file: --png draws its cells over --image IMAGE.png, alone\n"},
        PngFault{"cel_file_with_a_tileset", {{"c.cel", kCel}, {"img.png", "PNG"}, {"t.tsx", tsx(kImage)}},
                 {"--png", "-o", "p.png", "--image", "img.png", "--tileset", "t.tsx", "c.cel"}, 2,
                 "tiledump: --tileset and --image do not go together: a picture is drawn from one of them\n"},
        PngFault{"cel_file_with_attr", {{"c.cel", kCel}, {"img.png", "PNG"}},
                 {"--png", "-o", "p.png", "--image", "img.png", "--attr", "c.cel"}, 2,
                 "tiledump: c.cel is a CEL file: --png draws its cells over --image IMAGE.png, alone\n"},
        PngFault{"cel_file_of_cell_size_zero", {{"c.cel", bytes({0x22, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                 {"img.png", "PNG"}}, {"--png", "-o", "p.png", "--image", "img.png", "c.cel"}, 1,
                 "tiledump: c.cel cannot be shown: its cells are 0 x 0 pixels\n"},
        PngFault{"cel_file_image_missing", {{"c.cel", kCel}}, {"--png", "-o", "p.png", "--image", "img.png", "c.cel"},
                 2, "tiledump: img.png cannot be read: No such file or directory\n"},
        PngFault{"cel_file_over_its_image", {{"c.cel", kCel}, {"img.png", "PNG"}},
                 {"--png", "-o", "img.png", "--image", "img.png", "c.cel"}, 2,
                 "tiledump: img.png is img.png itself: the picture would replace it\n"},
        PngFault{"cells_without_image", {{"m.bgd", kMap}, {"c.cel", kCel}},
                 {"--png", "-o", "p.png", "--cells", "c.cel", "m.bgd"}, 2,
                 "tiledump: --png --cells needs --image PNG, the image the cells cut\n"},
        PngFault{"image_without_cells", {{"m.bgd", kMap}, {"img.png", "PNG"}},
                 {"--png", "-o", "p.png", "--image", "img.png", "m.bgd"}, 2,
                 "tiledump: m.bgd is a BGD map: --image draws it with --cells CEL\n"},
        PngFault{"cells_with_a_cell_list", {{"m.bgd", kMap}, {"c.cel", kCel}, {"img.png", "PNG"}},
                 {"--png", "-o", "p.png", "--cells", "c.cel", "--image", "img.png", "--cell-list", "l.json", "m.bgd"},
                 2, "tiledump: --cell-list and --cells do not go together: a picture is drawn from one of them\n"},
        PngFault{"cells_missing", {{"m.bgd", kMap}, {"img.png", "PNG"}},
                 {"--png", "-o", "p.png", "--cells", "c.cel", "--image", "img.png", "m.bgd"}, 2,
                 "tiledump: cannot read c.cel: No such file or directory\n"},
        PngFault{"cells_a_map", {{"m.bgd", kMap}, {"img.png", "PNG"}},
                 {"--png", "-o", "p.png", "--cells", "m.bgd", "--image", "img.png", "m.bgd"}, 2,
                 "tiledump: m.bgd is a BGD map, not a CEL file: --cells names the CEL file of the map\n"},
        PngFault{"cells_of_no_size", {{"m.bgd", bytes({0x23, 0, 0, 0, 1, 1, 0, 0, 0, 0})},
                 {"c.cel", bytes({0x22, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}, {"img.png", "PNG"}},
                 {"--png", "-o", "p.png", "--cells", "c.cel", "--image", "img.png", "m.bgd"}, 1,
                 "tiledump: m.bgd cannot be shown: neither it nor c.cel gives its cells a size to cut from img.png\n"},
        PngFault{"cells_image_not_png", {{"m.bgd", kMap}, {"c.cel", kCel}, {"img.png", "GIF89a"}},
                 {"--png", "-o", "p.png", "--cells", "c.cel", "--image", "img.png", "m.bgd"}, 2,
                 "tiledump: img.png: not a PNG image\n"},
        PngFault{"over_the_cells", {{"m.bgd", kMap}, {"c.cel", kCel}, {"img.png", "PNG"}},
                 {"--png", "-o", "c.cel", "--cells", "c.cel", "--image", "img.png", "m.bgd"}, 2,
                 "tiledump: c.cel is c.cel itself: the picture would replace it\n"},
        PngFault{"attr_of_a_map_without_attr", {{"m.bgd", kMap}}, {"--png", "-o", "p.png", "--attr", "m.bgd"}, 1,
                 "tiledump: m.bgd cannot be shown: --attr lays its ATTR entries over it, and it has none\n"},
        PngFault{"attr_without_png", {{"m.bgd", kMap}}, {"--attr", "m.bgd"}, 2, "tiledump: --attr goes with --png\n"},
        PngFault{"image_without_png", {{"m.bgd", kMap}}, {"--check", "--image", "img.png", "m.bgd"}, 2,
                 "tiledump: --image goes with --png or --tiled\n"},
        PngFault{"not_a_map", {{"m.bgd", "hello"}}, {"--png", "-o", "p.png", "m.bgd"}, 2,
                 "tiledump: m.bgd has ID 0x68: not a CEL (0x22) or BGD (0x23) file\n"},
        PngFault{"truncated_map", {{"m.bgd", kMap.substr(0, 10)}}, {"--png", "-o", "p.png", "m.bgd"}, 1,
                 "tiledump: m.bgd cannot be shown: the header calls for 12 bytes, the file has 10\n"},
        PngFault{"map_of_no_positions", {{"m.bgd", bytes({0x23, 0, 0, 0, 0, 3, 4, 4})}},
                 {"--png", "-o", "p.png", "m.bgd"}, 1,
                 "tiledump: m.bgd cannot be shown: a map of no positions makes no picture\n"},
        PngFault{"no_output", {{"m.bgd", kMap}}, {"--png", "m.bgd"}, 2, "tiledump: --png needs -o OUT\n"},
        PngFault{"with_source", {{"m.bgd", kMap}}, {"--png", "--source", "-o", "p.png", "m.bgd"}, 2,
                 "tiledump: --source, --json, --tiled, --png, --c-array and --check go one at a time\n"},
        PngFault{"attr_tileset", {{"m.bgd", kMap}}, {"--png", "-o", "p.png", "--attr-tileset", "t.tsx", "m.bgd"}, 2,
                 "tiledump: --attr-tileset goes with --tiled\n"},
        PngFault{"tileset_without_png", {{"m.bgd", kMap}}, {"--tileset", "t.tsx", "m.bgd"}, 2,
                 "tiledump: --tileset goes with --tiled or --png\n"},
        PngFault{"over_the_tileset", {{"m.bgd", kMap}, {"t.tsx", tsx(kImage)}},
                 {"--png", "-o", "t.tsx", "--tileset", "t.tsx", "m.bgd"}, 2,
                 "tiledump: t.tsx is t.tsx itself: the picture would replace it\n"},
        PngFault{"over_the_image", {{"m.bgd", kMap}, {"t.tsx", tsx(kImage)}, {"img.png", "PNG"}},
                 {"--png", "-o", "img.png", "--tileset", "t.tsx", "m.bgd"}, 2,
                 "tiledump: img.png is img.png itself: the picture would replace it\n"},
        PngFault{"over_the_map", {{"m.bgd", kMap}}, {"--png", "-o", "m.bgd", "m.bgd"}, 2,
                 "tiledump: m.bgd is m.bgd itself: the picture would replace it\n"},
        PngFault{"tiled_over_the_map", {{"m.tmx", kMap}}, {"--tiled", "-o", "m.tmx", "m.tmx"}, 2,
                 "tiledump: m.tmx is m.tmx itself: the map would replace it\n"},
        PngFault{"output_in_no_directory", {{"m.bgd", kMap}}, {"--png", "-o", "none/p.png", "m.bgd"}, 2,
                 "tiledump: cannot create none/p.png: No such file or directory\n"}),
    [](const testing::TestParamInfo<PngFault>& info) { return std::string(info.param.name); });

// clang-format on

// Tile t of the sheet below: colour (40 t, 255 − 40 t, 7, 255), its top left
// pixel the key colour.
Pixel tile_colour(unsigned tile) { return {std::uint8_t(40 * tile), std::uint8_t(255 - 40 * tile), 7, 255}; }
// The same colour as trans="ff00ff" in the tileset below; the two must change together or the key
// pixels would be drawn as ordinary ones.
constexpr Pixel kKey = {255, 0, 255, 255};
// What a key pixel and a blank position both come out as: alpha 0 with the colour channels at 0
// too, since the pixels are compared on all four channels.
constexpr Pixel kClear = {0, 0, 0, 0};

// One sheet exercises margin, spacing, key colour, a blank and an index past the end. Unlike the
// fault rows, this run complains and still writes its picture.
TEST_F(TiledumpPng, DrawsTilesFromTheGridWithTheKeyAndMarksCellsPastTheTileset)
{
    // 3 columns by 2 rows of 4 × 4 tiles, margin 1, spacing 2: 17 × 11 pixels.
    std::ofstream(dir_ / "img.png", std::ios::binary) << png_of(17, 11, [](std::uint32_t x, std::uint32_t y) {
        // Tiles start every 6 pixels, 4 of tile and 2 of spacing, so a remainder of 4 or 5 is a
        // gap. The tests for x < 1 and y < 1 must come first: the coordinates are unsigned, and 0
        // - 1 wraps to 4294967295, whose remainder by 6 is 3 and would pass for the inside of a
        // tile.
        if (x < 1 || y < 1 || (x - 1) % 6 >= 4 || (y - 1) % 6 >= 4)
            return Pixel{9, 9, 9, 255};  // margin and spacing: never drawn
        // Tiles are numbered along the rows, three to a row: the pixel (13, 7) gives 6 / 6 * 3 +
        // 12 / 6 = 5, the last tile.
        const unsigned tile = (y - 1) / 6 * 3 + (x - 1) / 6;
        // The key pixel sits in the tile's exact corner, so a grid read one pixel off would move
        // it and fail the checks below.
        return (x - 1) % 6 == 0 && (y - 1) % 6 == 0 ? kKey : tile_colour(tile);
    });
    // The tilecount of 6 is what puts index 9 past the end. Margin and spacing must agree with the
    // arithmetic that painted the sheet.
    std::ofstream(dir_ / "t.tsx") << tsx(" <image source=\"img.png\" trans=\"ff00ff\"/>\n",
                                         "tilewidth=\"4\" tileheight=\"4\" spacing=\"2\" margin=\"1\" tilecount=\"6\"");
    // 3 × 2 positions: 0 1 blank / 5 2 9 (past the 6 tiles).
    std::ofstream(dir_ / "m.bgd", std::ios::binary)
        << bytes({0x23, 0, 0, 0, 3, 2, 4, 4, 0, 0, 1, 0, 0xFF, 0xFF, 5, 0, 2, 0, 9, 0});
    // Index 5 lies in the sheet's second row and last column, so drawing it right needs the margin
    // and spacing counted both across and down.
    const ProgramRun run = run_program(TILEDUMP_PATH, {"--png", "-o", "p.png", "--tileset", "t.tsx", "m.bgd"}, dir_);
    // Status 1 goes with a picture that was made but has something wrong in it; the message on
    // standard error says which cell and how many positions.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, as_console_text("tiledump: m.bgd: the cell index 09 at (2, 1) is past the 6 tiles of t.tsx "
                                       "(1 position), drawn marked\n"));
    const RgbaImage image = picture("p.png");
    // 3 positions of 4 pixels across and 2 down: the sheet's margin and spacing must not reach the
    // picture. ASSERT stops here on a wrong size, before pixels are looked up by position.
    ASSERT_EQ(image.width, 12u);
    ASSERT_EQ(image.height, 8u);
    // The four positions that hold a tile of the sheet; the blank at (2, 0) and the index 9 at (2,
    // 1) are checked separately.
    const unsigned drawn[4][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 5}, {1, 1, 2}};  // x, y, tile
    for (const auto& [x, y, tile] : drawn) {
        EXPECT_EQ(pixel_at(image, 4 * x, 4 * y), kClear) << "the key pixel of tile " << tile;
        // A pixel in the tile's last column, away from the key corner. For tile 5 at (0, 1) it is
        // the picture's pixel (3, 6), which comes from (16, 9) of the sheet and must be (200, 55,
        // 7, 255).
        EXPECT_EQ(pixel_at(image, 4 * x + 3, 4 * y + 2), tile_colour(tile)) << "position (" << x << ", " << y << ")";
    }
    // Index FFFF at position (2, 0), which covers the pixels from (8, 0) to (11, 3).
    EXPECT_EQ(pixel_at(image, 8, 1), kClear) << "the blank position";
    // The mark has the same value as kKey but is not the key: key pixels of the sheet are drawn
    // clear, so opaque magenta here can come only from the mark.
    EXPECT_EQ(pixel_at(image, 8, 5), (Pixel{255, 0, 255, 255})) << "the marked cell";
    // The cell's top left corner is black and the pixel under it magenta; checking both tells the
    // mark from a cell filled with one colour.
    EXPECT_EQ(pixel_at(image, 8, 4), (Pixel{0, 0, 0, 255})) << "the mark's cross";
}

// Compares whole files rather than decoded pixels, so anything that varied between runs, in the
// compression or in other chunks, would fail too.
TEST_F(TiledumpPng, TheSameMapGivesTheSameBytes)
{
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << kMap;
    // ASSERT on both runs, because after a failed run there may be no file to compare.
    ASSERT_EQ(run_program(TILEDUMP_PATH, {"--png", "-o", "a.png", "m.bgd"}, dir_).status, 0);
    ASSERT_EQ(run_program(TILEDUMP_PATH, {"--png", "-o", "b.png", "m.bgd"}, dir_).status, 0);
    EXPECT_EQ(read_whole_file(dir_ / "a.png"), read_whole_file(dir_ / "b.png"));
}

// An output of - is standard output, as for the listing: the picture and
// the C header there are the bytes of the file, and no file named - is made.
TEST_F(TiledumpPng, AnOutputOfDashIsStandardOutput)
{
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << kMap;
    for (const char* kind : {"--png", "--c-array"}) {
        // The file written by name is the reference for the run to standard output. The second
        // kind writes over the first kind's file.out, so each comparison has to follow its own
        // run.
        ASSERT_EQ(run_program(TILEDUMP_PATH, {kind, "-o", "file.out", "m.bgd"}, dir_).status, 0) << kind;
        const ProgramRun run = run_program(TILEDUMP_PATH, {kind, "-o", "-", "m.bgd"}, dir_);
        EXPECT_EQ(run.status, 0) << kind << ": " << run.err;
        EXPECT_EQ(run.err, "") << kind;
        // EXPECT_TRUE on the comparison instead of EXPECT_EQ, which on failure would print the raw
        // bytes of both pictures.
        EXPECT_TRUE(run.out == read_whole_file(dir_ / "file.out")) << kind;
        EXPECT_FALSE(fs::exists(dir_ / "-")) << kind;
    }
}

// Goes the whole way round: map to Tiled files, the numbered sheet against the --png picture of
// the same map, then mapimport back to the bytes of the map.
TEST_F(TiledumpPng, TiledWithoutATilesetWritesANumberedOneThatImportsBack)
{
    // A 2 x 2 map with cell width 0 and height 12, holding 00, FE, blank and 07. The width 0 is
    // drawn as 8 pixels, yet must come back as 0 from the import. The highest index, FE, is 254,
    // hence the 255 tiles expected below.
    const std::string map = bytes({0x23, 0, 0, 0, 2, 2, 0, 12, 0, 0, 0xFE, 0, 0xFF, 0xFF, 7, 0});
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << map;
    // Made beforehand, as tiledump does not create a missing output directory: see the row
    // output_in_no_directory.
    fs::create_directory(dir_ / "out");
    const ProgramRun run = run_program(TILEDUMP_PATH, {"--tiled", "-o", "out/level.tmx", "m.bgd"}, dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    // The two companion files take their names from the map's, level, and stand beside it. The
    // exact set also shows that no temporary file stays behind.
    EXPECT_EQ(directory_entries(dir_ / "out"),
              (std::set<std::string>{"level.tmx", "level-cells.tsx", "level-cells.png"}));
    // 255 tiles at 16 to a row need 16 rows, the last one short: 16 x 8 = 128 pixels wide and 16 x
    // 12 = 192 high.
    EXPECT_EQ(read_whole_file(dir_ / "out/level-cells.tsx"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"cells\" tilewidth=\"8\" "
              "tileheight=\"12\" tilecount=\"255\" columns=\"16\">\n <image source=\"level-cells.png\" width=\"128\" "
              "height=\"192\" />\n</tileset>\n");
    // The map refers to the tileset by bare name, so the two can be moved together. With firstgid
    // 1, gid 0 is left free for Tiled's empty cell.
    EXPECT_NE(read_whole_file(dir_ / "out/level.tmx").find("<tileset firstgid=\"1\" source=\"level-cells.tsx\" />"),
              std::string::npos);
    // Each tile of the sheet is the picture's cell of the same index.
    ASSERT_EQ(run_program(TILEDUMP_PATH, {"--png", "-o", "p.png", "m.bgd"}, dir_).status, 0);
    const RgbaImage sheet = picture("out/level-cells.png");
    const RgbaImage drawn = picture("p.png");
    // Both widths confirm the 8-pixel cell, 16 across in the sheet and 2 in the picture, before
    // the loops rely on it.
    ASSERT_EQ(sheet.width, 128u);
    ASSERT_EQ(drawn.width, 16u);
    for (unsigned y = 0; y < 12; ++y)
        for (unsigned x = 0; x < 8; ++x) {
            // FE is 254 = 15 x 16 + 14, so it is at column 14 of row 15 in the sheet; the map has
            // it at (1, 0), 8 pixels in.
            EXPECT_EQ(pixel_at(sheet, 14 * 8 + x, 15 * 12 + y), pixel_at(drawn, 8 + x, y)) << "tile FE";
            // 07 is in the sheet's top row at column 7; the map has it at (1, 1), 8 pixels in and
            // 12 down.
            EXPECT_EQ(pixel_at(sheet, 7 * 8 + x, y), pixel_at(drawn, 8 + x, 12 + y)) << "tile 07";
        }
    const ProgramRun back = run_program(MAPIMPORT_PATH, {"-q", "-o", "back.bgd", "out/level.tmx"}, dir_);
    ASSERT_EQ(back.status, 0) << back.err;
    // The header is compared along with the indexes. Both sides go through escaped so that a
    // difference can be read in the failure text.
    EXPECT_EQ(escaped(read_whole_file(dir_ / "back.bgd")), escaped(map));
}

// A tileset that a gzip file holds is read no further than the largest.
TEST_F(TiledumpPng, AGzipTilesetPastTheLargestIsRefused)
{
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << kMap;
    // 40 MiB of spaces, above the limit of 33554432 bytes (32 MiB), though the gzip file itself is
    // small. Spaces alone are not a tileset either, so the message expected below shows that the
    // size is refused before the XML is looked at.
    std::ofstream(dir_ / "t.tsx", std::ios::binary) << gzipped(std::string(40 << 20, ' '));
    const ProgramRun run = run_program(TILEDUMP_PATH, kDraw, dir_);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, as_console_text("tiledump: t.tsx: a gzip file that inflates to more than 33554432 bytes, more "
                                       "than any map or tileset that is read\n"));
    EXPECT_FALSE(fs::exists(dir_ / "p.png"));
}

// --tiled's map and the tileset made for it are replaced together or not at
// all: a map that cannot be made leaves the old tileset and makes no image.
TEST_F(TiledumpPng, TiledThatCannotWriteItsMapLeavesTheTilesetAsItWas)
{
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << kMap;
    // The name --tiled derives from out.tmx for its tileset, so a successful run would replace
    // this file.
    std::ofstream(dir_ / "out-cells.tsx", std::ios::binary) << "old";
    // A directory under the output's own name makes creating the map fail, whatever permissions
    // the test runs with.
    fs::create_directory(dir_ / "out.tmx");
    const ProgramRun run = run_program(TILEDUMP_PATH, {"--tiled", "-o", "out.tmx", "m.bgd"}, dir_);
    EXPECT_EQ(run.status, 2);
    // Without a map there is nothing to import, so the mapimport command must not be printed.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, as_console_text("tiledump: cannot create out.tmx: " + kDirectoryReason + "\n"));
    EXPECT_EQ(read_whole_file(dir_ / "out-cells.tsx"), "old");
    // No out-cells.png and no temporary file: the failure has to undo or hold back every file of
    // the group, not just the map.
    EXPECT_EQ(directory_entries(dir_), (std::set<std::string>{"m.bgd", "out-cells.tsx", "out.tmx"}));
}

// The printed command takes a map whose name starts with -, and runs.
TEST_F(TiledumpPng, TiledCommandForAMapNamedWithADash)
{
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << kMap;
    // After -o the name is taken as that option's value, so its leading dash does no harm here;
    // the printed command is where it would.
    const ProgramRun run = run_program(TILEDUMP_PATH, {"--tiled", "-o", "-x.tmx", "m.bgd"}, dir_);
    ASSERT_EQ(run.status, 0) << run.err;
    // The -- ends the options, without which mapimport would read -x.tmx as one.
    EXPECT_EQ(run.out, as_console_text("mapimport -o m.bgd -- -x.tmx\n"));
    // The printed form with -q added and another output name: m.bgd already holds the expected
    // bytes, so importing onto it would pass even if nothing were written.
    const ProgramRun back = run_program(MAPIMPORT_PATH, {"-q", "-o", "back.bgd", "--", "-x.tmx"}, dir_);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(escaped(read_whole_file(dir_ / "back.bgd")), escaped(kMap));
}

}  // namespace
