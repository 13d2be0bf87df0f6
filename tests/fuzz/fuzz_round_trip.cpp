// The round trip, in-process: arbitrary description or map bytes and options
// are built into a CEL or BGD file; tiledump's --source writes the source
// and the command; running that command gives the same bytes again.
#include "celltool/cel_builder.h"
#include "celltool/cel_driver.h"
#include "dumptool/dump_reader.h"
#include "dumptool/rebuild_command.h"
#include "dumptool/source_printer.h"
#include "frame/key_wait.h"
#include "fuzz_support.h"
#include "maptool/bgd_builder.h"
#include "maptool/bgd_driver.h"

#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
fs::path work_dir;

// Returns at once, so that a tool run in this process does not stop to wait for a key.
void no_key() {}

int run_words(int (*tool)(int, const char* const*), const std::string& command)
{
    // The command is split at whitespace alone and no shell quoting is undone, so the paths in it
    // must hold no blanks.
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;)
        words.push_back(word);
    // Filled only once words is complete: a push_back there could move the strings and leave these
    // pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    ConsoleCapture console;
    return tool(static_cast<int>(argv.size()), argv.data());
}

// tiledump --source on a built file, then its command (without the
// redirection of its standard input, which a shell would take).
void round_trip(const fs::path& built, const fs::path& source, const fs::path& rebuilt)
{
    const std::string bytes = read_whole_file(built);
    ByteSource input = memory_source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    TextOut kept(nullptr);
    const DumpOutcome outcome = read_dump(input, *make_source_printer(kept));
    const std::string_view source_text = kept.text();
    require(outcome.status == DumpStatus::consistent, "a built file is not consistent");
    write_whole_file(source, reinterpret_cast<const std::uint8_t*>(source_text.data()), source_text.size());
    std::string command = rebuild_command(outcome.header, source.string(), rebuilt.string(), platform_command_shell());
    const std::size_t redirection = command.find(" <");
    // With no redirection find gives npos, and substr then keeps the whole command.
    command = command.substr(0, redirection);
    // The tool's status is not looked at; the comparison of bytes below decides.
    run_words(outcome.header.format == DumpFormat::cel ? run_tilegen : run_mapgen, command);
    require(read_whole_file(rebuilt) == bytes, "the rebuilt file differs from the built one");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work_dir = fresh_test_dir("fuzz_round_trip");
    set_key_reader(no_key);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0 picks the builder (bit 0) and the flags (bits 6 and 7), bytes 1 to 4 fill header
    // fields, and the rest is the description or map.
    if (size < 5)
        return 0;
    const fs::path input = work_dir / "input";
    const fs::path built = work_dir / "built";
    write_whole_file(input, data + 5, size - 5);
    // A file left by an earlier input would otherwise pass the exists test below when this input
    // builds nothing.
    fs::remove(built);
    {
        ConsoleCapture console;
        if (data[0] & 1) {
            BgdHeader header = kDefaultBgdHeader;
            // Each side is at most 39, so a map has at most 1521 positions; a byte of 80 gives 0.
            header[kBgdMapWidthOffset] = data[1] % 40;
            header[kBgdMapHeightOffset] = data[2] % 40;
            header[3] = static_cast<std::uint8_t>(data[0] & 0xC0);
            header[kBgdCellWidthOffset] = data[3];
            header[kBgdCellHeightOffset] = data[4];
            // The result is ignored: with ATTR on and no positions the build fails but leaves a
            // header-only file, which must round-trip too.
            build_bgd_file(header, input.string(), built.string());
        } else {
            CelHeader header = kDefaultCelHeader;
            header[kCelCountOffset] = data[1];
            // The count's high byte: data[1] = 5 and data[2] = 3 give 5 + 256 = 261 cells.
            header[kCelCountOffset + 1] = data[2] & 0x01;  // up to 511 cells
            header[3] = static_cast<std::uint8_t>(data[0] & 0xC0);
            header[kCelHeightOffset] = data[3];
            header[kCelWidthOffset] = data[4];
            build_cel_file(header, input.string(), built.string());
        }
    }
    if (fs::exists(built))  // NumC 0 builds nothing
        round_trip(built, work_dir / "source", work_dir / "rebuilt");
    return 0;
}
