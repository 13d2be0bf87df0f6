// Both builders end to end on real files: arbitrary description or map bytes,
// header fields from the first bytes, an old output in place. Only the named
// output may appear or change, with the size the reader header gives for its
// header (so the builders are held against the reader); no temporary file
// may stay behind.
#include "celltool/cel_builder.h"
#include "celltool/cel_format.h"
#include "fuzz_support.h"
#include "maptool/bgd_builder.h"
#include "maptool/bgd_format.h"
#include "tilewright/tilewright.h"

#include <cstring>

namespace fs = std::filesystem;

namespace {
fs::path work_dir;
fs::path input_path;
fs::path output_path;
const std::string kOld = "old output\n";

void check_cel(const std::uint8_t* data, std::size_t size)
{
    CelHeader header = kDefaultCelHeader;
    header[kCelCountOffset] = data[1];
    header[kCelCountOffset + 1] = data[2] & 0x0F;  // up to 4095 cells: quick runs
    header[3] = static_cast<std::uint8_t>(data[3] & 0xC0);
    {
        ConsoleCapture console;  // the messages are the core target's matter
        require(build_cel_file(header, input_path.string(), output_path.string()) == 0, "the result is not 0");
    }
    require(directory_entries(work_dir) == std::set<std::string>{"in", "out"}, "a file other than the output");
    const std::string file = read_whole_file(output_path);
    if (cel_cell_count(header) == 0) {
        require(file == kOld, "NumC 0 touched the output");
        return;
    }
    require(file.size() == tw_cel_file_size(header.data()), "the file size does not follow NumC, att and atl");
    require(std::memcmp(file.data(), header.data(), kHeaderSize) == 0, "the header was not written as given");
    require(read_whole_file(input_path) == std::string(reinterpret_cast<const char*>(data + 4), size - 4),
            "the description changed");
}

void check_bgd(const std::uint8_t* data, std::size_t size)
{
    BgdHeader header = kDefaultBgdHeader;
    header[kBgdMapWidthOffset] = data[1];
    header[kBgdMapHeightOffset] = data[2];
    header[3] = static_cast<std::uint8_t>(data[3] & 0xC0);
    std::uint8_t result;
    {
        ConsoleCapture console;
        result = build_bgd_file(header, input_path.string(), output_path.string());
    }
    require(directory_entries(work_dir) == std::set<std::string>{"in", "out"}, "a file other than the output");
    require(read_whole_file(input_path) == std::string(reinterpret_cast<const char*>(data + 4), size - 4),
            "the map array changed");
    const std::string file = read_whole_file(output_path);
    const bool no_room = has_attr_block(header) && bgd_position_count(header) == 0;
    require(result == (no_room ? kBgdFailed : kBgdBuilt), "the wrong result");
    require(file.size() == (no_room ? kHeaderSize : tw_bgd_file_size(header.data())), "the wrong file size");
    require(std::memcmp(file.data(), header.data(), kHeaderSize) == 0, "the header was not written as given");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work_dir = fresh_test_dir("fuzz_file_edges");
    input_path = work_dir / "in";
    output_path = work_dir / "out";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    write_whole_file(input_path, data + 4, size - 4);
    write_whole_file(output_path, reinterpret_cast<const std::uint8_t*>(kOld.data()), kOld.size());
    if (data[0] & 1)
        check_bgd(data, size);
    else
        check_cel(data, size);
    return 0;
}
