// build_bgd_file on arbitrary map array bytes, with MapW, MapH, the flags and
// the cell sizes taken from the first five bytes.
#include "maptool/bgd_builder.h"
#include "maptool/bgd_format.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;

namespace {
fs::path work_dir;
fs::path map_path;
fs::path output_path;

std::string expected_console(const std::uint8_t* map, std::size_t map_size, const BgdHeader& header)
{
    const std::size_t read = std::min(map_size, bgd_position_count(header));
    std::string text;
    for (std::size_t k = 0; k < read; ++k)
        if (map[k] == 255)
            text += "Blank...";
    if (has_attr_block(header))
        text += has_wide_attr_entries(header) ? "16bits configuration.\n" : "8bits configuration.\n";
    return text;
}

void check_entries(const std::string& file, const std::uint8_t* map, std::size_t map_size, std::size_t positions)
{
    for (std::size_t k = 0; k < positions; ++k) {
        const unsigned low = static_cast<unsigned char>(file[kHeaderSize + 2 * k]);
        const unsigned high = static_cast<unsigned char>(file[kHeaderSize + 2 * k + 1]);
        const unsigned want = k >= map_size ? 0u : map[k] == 255 ? 0xFFFFu : map[k];
        require((low | high << 8) == want, "an entry does not follow its input byte");
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work_dir = make_work_dir("fuzz_bgd_builder");
    map_path = work_dir / "m.raw";
    output_path = work_dir / "o.bgd";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    BgdHeader header = kDefaultBgdHeader;
    header[kBgdMapWidthOffset] = data[0];
    header[kBgdMapHeightOffset] = data[1];
    header[3] = static_cast<std::uint8_t>(data[2] & 0xC0);  // att and atl
    header[kBgdCellWidthOffset] = data[3];
    header[kBgdCellHeightOffset] = data[4];
    const std::uint8_t* map = data + 5;
    const std::size_t map_size = size - 5;
    write_whole_file(map_path, map, map_size);
    fs::remove(output_path);

    CapturedConsole console;
    start_capture(console);
    const std::uint8_t result = build_bgd_file(header, map_path.string(), output_path.string());
    const std::string text = finish_capture(console);

    require(entries_of(work_dir) == std::set<std::string>{"m.raw", "o.bgd"}, "a file other than the output");
    require(read_whole_file(map_path) == std::string(reinterpret_cast<const char*>(map), map_size),
            "the map array changed");
    const std::string file = read_whole_file(output_path);
    require(std::memcmp(file.data(), header.data(), kHeaderSize) == 0, "the header was not written as given");
    const std::size_t positions = bgd_position_count(header);

    if (has_attr_block(header) && positions == 0) {
        require(result == kBgdFailed, "an empty ATTR block reported as built");
        require(text == expected_console(map, map_size, header) + "Error allocating memory!\n", "wrong messages");
        require(file.size() == kHeaderSize, "more than the header after a failed allocation");
        return 0;
    }
    require(result == kBgdBuilt, "a good build reported as failed");
    require(text == expected_console(map, map_size, header), "wrong messages");
    require(file.size() == bgd_file_size(header), "the file size does not follow MapW, MapH, att and atl");
    check_entries(file, map, map_size, positions);
    const std::size_t attr_at = kHeaderSize + positions * kMapEntrySize;
    require(file.find_first_not_of('\0', attr_at) == std::string::npos, "a nonzero byte in the ATTR block");
    return 0;
}
