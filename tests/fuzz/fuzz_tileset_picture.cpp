// Arbitrary bytes as a tileset (TSX or TSJ, told by content) and, from a
// PNG signature on, as its image (otherwise a fixed image stands for it),
// drawn by tiledump --png over a fixed map. Whatever the bytes: the status
// is 0, 1 (cells past the tileset, drawn marked) or 2; a picture is written
// whole, as a PNG of the map's size, or not at all; no other file appears.
// The same tileset through cellimport: status 0, 1 or 2, and a description
// written only by status 0, whose every line tiledump --check takes; with
// --pack too, and its texture a PNG. And
// the first bytes as the places of a CEL file's cells, drawn over the same
// image (the cells outlined, and the map with its ATTR values from them):
// the same statuses, and a picture whole or none.
#include "cellimporttool/cell_import_driver.h"
#include "dumptool/dump_driver.h"
#include "fuzz_support.h"
#include "picture/png_codec.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {
fs::path work_dir;
std::string fixed_image;
constexpr unsigned kMapWidth = 12;
constexpr unsigned kMapHeight = 9;
constexpr unsigned kCell = 8;

// 12 × 9 cells of 8 × 8 pixels: indexes up to 40, blanks, and one 200.
std::string fixed_map()
{
    std::string map = bytes({0x23, 0, 0, 0, kMapWidth, kMapHeight, kCell, kCell});
    for (unsigned i = 0; i < kMapWidth * kMapHeight; ++i) {
        const unsigned entry = i == 50 ? 200 : i % 7 == 3 ? 0xFFFF : i * 5 % 41;
        map += bytes({static_cast<int>(entry & 0xFF), static_cast<int>(entry >> 8)});
    }
    return map;
}

std::string seeded_image()
{
    RgbaImage image;
    image.width = 23;
    image.height = 17;
    for (unsigned i = 0; i < image.width * image.height; ++i)
        image.pixels.insert(image.pixels.end(), {std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i),
                                                 std::uint8_t(i % 5 == 0 ? 0 : 255)});
    return encode_png(image);
}

void write_text(const fs::path& path, std::string_view text)
{
    write_whole_file(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Cells of 1 to 32 pixels a side (from the first two bytes) at the places
// the next bytes give, at most 48 of them.
std::string cel_of(std::string_view input)
{
    const unsigned width = input.size() > 0 ? 1 + static_cast<unsigned char>(input[0]) % 32 : 8;
    const unsigned height = input.size() > 1 ? 1 + static_cast<unsigned char>(input[1]) % 32 : 8;
    const std::size_t cells = std::max<std::size_t>(1, std::min<std::size_t>(48, input.size() / 2));
    std::string cel =
        bytes({0x22, 3, 0, 0, static_cast<int>(cells), 0, static_cast<int>(height), static_cast<int>(width)});
    for (std::size_t i = 0; i < cells; ++i) {
        const auto at = [&](std::size_t k) { return k < input.size() ? static_cast<unsigned char>(input[k]) : 0; };
        cel += bytes({at(2 + 2 * i), at(3 + 2 * i), 0, 0, 0, 0, 0, 0});
    }
    return cel;
}

// One picture: a status of 0, 1 or 2, and the picture there (then removed)
// unless the status is 2.
void check_picture(const std::vector<std::string>& args, const char* what)
{
    const std::set<std::string> before = directory_entries(work_dir);
    std::vector<const char*> argv = {"tiledump"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    const int status = run_tiledump(static_cast<int>(argv.size()), argv.data());
    require(status == 0 || status == 1 || status == 2, what);
    std::set<std::string> with_picture = before;
    with_picture.insert("cells.png");
    require(directory_entries(work_dir) == (status == 2 ? before : with_picture), what);
    if (status != 2) {
        decode_png(read_whole_file(work_dir / "cells.png"));
        fs::remove(work_dir / "cells.png");
    }
}

void check_cell_pictures(std::string_view input)
{
    write_text(work_dir / "c.cel", cel_of(input));
    const std::string out = (work_dir / "cells.png").string();
    const std::string cel = (work_dir / "c.cel").string();
    const std::string image = (work_dir / "img.png").string();
    check_picture({"--png", "-o", out, "--image", image, cel}, "the cells over their image");
    check_picture({"--png", "-o", out, "--cells", cel, "--image", image, "--attr", (work_dir / "a.bgd").string()},
                  "a map from the cells, with its ATTR values");
    fs::remove(work_dir / "c.cel");
}

void check_cell_description(const std::string& tileset)
{
    const std::set<std::string> before = directory_entries(work_dir);
    const std::string cells = (work_dir / "c.txt").string();
    const char* const argv[] = {"cellimport", "-q", "-o", cells.c_str(), tileset.c_str()};
    const int status = run_cellimport(5, argv);
    require(status == 0 || status == 1 || status == 2, "cellimport: a status other than 0, 1 or 2");
    if (status != 0) {
        require(directory_entries(work_dir) == before, "cellimport: a failed run left a file");
        return;
    }
    const char* const check[] = {"tiledump", "--check", "-q", "--description", cells.c_str()};
    require(run_tiledump(5, check) == 0, "cellimport wrote a description that tiledump --check does not take");
    fs::remove(work_dir / "c.txt");
    // Packed: the same statuses, and the description with its texture or
    // neither of them.
    const std::string texture = (work_dir / "tex.png").string();
    const char* const pack_argv[] = {"cellimport", "-q",          "--pack",       texture.c_str(),
                                     "-o",         cells.c_str(), tileset.c_str()};
    const int packed = run_cellimport(7, pack_argv);
    require(packed == 0 || packed == 1 || packed == 2, "cellimport --pack: a status other than 0, 1 or 2");
    if (packed != 0) {
        require(directory_entries(work_dir) == before, "cellimport --pack: a failed run left a file");
        return;
    }
    decode_png(read_whole_file(work_dir / "tex.png"));
    require(run_tiledump(5, check) == 0, "cellimport --pack wrote a description that tiledump --check does not take");
    fs::remove(work_dir / "c.txt");
    fs::remove(work_dir / "tex.png");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work_dir = fresh_test_dir("fuzz_tileset_picture");
    write_text(work_dir / "m.bgd", fixed_map());
    // The same map with an ATTR value at each position.
    std::string attr = fixed_map();
    attr[3] = 0x40;
    for (unsigned i = 0; i < kMapWidth * kMapHeight; ++i)
        attr += static_cast<char>(i % 5);
    write_text(work_dir / "a.bgd", attr);
    fixed_image = seeded_image();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t signature = input.find("\x89PNG");
    write_text(work_dir / "t.tsx", input.substr(0, signature));
    write_text(work_dir / "img.png", signature == std::string_view::npos ? fixed_image : input.substr(signature));
    const std::string out = (work_dir / "out.png").string();
    const std::string tileset = (work_dir / "t.tsx").string();
    const std::string map = (work_dir / "m.bgd").string();
    const char* const argv[] = {"tiledump", "--png", "-o", out.c_str(), "--tileset", tileset.c_str(), map.c_str()};
    const int status = run_tiledump(7, argv);
    require(status == 0 || status == 1 || status == 2, "a status other than 0, 1 or 2");
    check_cell_description(tileset);
    check_cell_pictures(input);
    const std::set<std::string> inputs = {"a.bgd", "img.png", "m.bgd", "t.tsx"};
    std::set<std::string> with_picture = inputs;
    with_picture.insert("out.png");
    const std::set<std::string> files = directory_entries(work_dir);
    if (status == 2) {
        require(files == inputs, "a failed run left a file");
        return 0;
    }
    require(files == with_picture, "no picture, or another file");
    const RgbaImage picture = decode_png(read_whole_file(work_dir / "out.png"));
    require(picture.width == kMapWidth * kCell && picture.height == kMapHeight * kCell, "a picture of another size");
    fs::remove(work_dir / "out.png");
    return 0;
}
