// The description reader and build_cel_file on arbitrary file bytes, with
// arbitrary NumC, att and atl taken from the first three bytes.
#include "celltool/cel_builder.h"
#include "celltool/cel_format.h"
#include "frame/le_word.h"
#include "fuzz_support.h"

#include <cstring>

namespace fs = std::filesystem;

namespace {
fs::path work_dir;
fs::path description_path;
fs::path output_path;

// Out-of-range lines as they are read, then at most one loop-ending message.
void check_messages(std::string text, unsigned cells)
{
    unsigned out_of_range = 0;
    const std::string prefix = "Cell index ";
    const std::string suffix = " is out of range.\n";
    while (text.compare(0, prefix.size(), prefix) == 0) {
        const std::size_t end = text.find(suffix);
        require(end != std::string::npos, "an unfinished out-of-range message");
        text.erase(0, end + suffix.size());
        ++out_of_range;
    }
    require(out_of_range <= cells, "more out-of-range lines than cells");
    require(text.empty() || text == "Premature eof.\n" || text == "Done.\n", "an unexpected message");
}

void check_records(const std::string& file, unsigned cells)
{
    for (unsigned i = 0; i < cells; ++i) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(file.data()) + kHeaderSize + i * kCellRecordSize;
        require((get_le16(record + kFlagWord) & 0xFFFC) == 0, "flag word bits 2-15 set");
        require((get_le16(record + kPageWord) & 0xD000) == 0, "page word bit 12, 14 or 15 set");
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work_dir = make_work_dir("fuzz_cel_builder");
    description_path = work_dir / "d.txt";
    output_path = work_dir / "o.cel";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    CelHeader header = kDefaultCelHeader;
    header[kCelCountOffset] = data[0];
    header[kCelCountOffset + 1] = data[1];
    header[3] = static_cast<std::uint8_t>(data[2] & 0xC0);  // att and atl
    write_whole_file(description_path, data + 3, size - 3);
    fs::remove(output_path);

    CapturedConsole console;
    start_capture(console);
    const std::uint8_t result = build_cel_file(header, description_path.string(), output_path.string());
    const std::string text = finish_capture(console);

    require(result == 0, "the result is not 0");
    const unsigned cells = cel_cell_count(header);
    if (cells == 0) {
        require(text == "Can't allocate memory!\n", "NumC 0 without its message");
        require(entries_of(work_dir) == std::set<std::string>{"d.txt"}, "NumC 0 touched a file");
        return 0;
    }
    require(entries_of(work_dir) == std::set<std::string>{"d.txt", "o.cel"}, "a file other than the output");
    check_messages(text, cells);

    const std::string file = read_whole_file(output_path);
    require(file.size() == cel_file_size(header), "the file size does not follow NumC, att and atl");
    require(std::memcmp(file.data(), header.data(), kHeaderSize) == 0, "the header was not written as given");
    check_records(file, cells);
    const std::size_t attr_at = kHeaderSize + std::size_t{cells} * kCellRecordSize;
    require(file.find_first_not_of('\0', attr_at) == std::string::npos, "a nonzero byte in the ATTR block");
    return 0;
}
