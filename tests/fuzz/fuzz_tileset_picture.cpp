// Arbitrary bytes as a tileset (TSX or TSJ, told by content) and, from a
// PNG signature on, as its image (otherwise a fixed image stands for it),
// drawn by tiledump --png over a fixed map. Whatever the bytes: the status
// is 0, 1 (cells past the tileset, drawn marked) or 2; a picture is written
// whole, as a PNG of the map's size, or not at all; no other file appears.
// The same tileset through cellimport: status 0, 1 or 2, and a description
// written only by status 0, whose every line tiledump --check takes.
#include "cellimporttool/cell_import_driver.h"
#include "dumptool/dump_driver.h"
#include "fuzz_support.h"
#include "picture/png_codec.h"

#include <cstring>
#include <string_view>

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
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work_dir = fresh_test_dir("fuzz_tileset_picture");
    write_text(work_dir / "m.bgd", fixed_map());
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
    const std::set<std::string> inputs = {"img.png", "m.bgd", "t.tsx"};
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
