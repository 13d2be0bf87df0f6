#include "maptool/bgd_builder.h"

#include "frame/console.h"
#include "frame/file_reports.h"
#include "frame/files.h"
#include "frame/heap.h"
#include "frame/le_word.h"

namespace {
// Returns false when a write failed; the run goes on so that its messages
// do not depend on when the stream flushes.
bool write_map_entries(std::FILE* map, std::FILE* output, std::size_t positions)
{
    bool written = true;
    for (std::size_t position = 0; position < positions; ++position) {
        const int byte = std::fgetc(map);
        const int input = byte == EOF ? 0 : byte;
        if (input == kBlankInput)
            console_print("Blank...");
        std::uint8_t entry[kMapEntrySize];
        put_le16(entry, map_entry_for(input));
        written = write_bytes(output, entry, sizeof entry) && written;
    }
    return written;
}
}  // namespace

std::uint8_t build_bgd_file(const BgdHeader& header, const std::string& map_name, const std::string& output_name)
{
    FileHandle map = open_for_reading(map_name);
    if (!map) {
        report_file_failure("reading", map_name);
        return kBgdFailed;
    }
    // Creating the output would empty the map array before it is read.
    FileHandle output = same_existing_file(map_name, output_name) ? nullptr : create_output(output_name);
    if (!output) {
        map.reset();
        report_file_failure("creating", output_name);
        return kBgdFailed;
    }

    const std::size_t positions = bgd_position_count(header);
    bool written = write_bytes(output.get(), header.data(), header.size());
    written = write_map_entries(map.get(), output.get(), positions) && written;

    if (has_attr_block(header)) {
        console_print(has_wide_attr_entries(header) ? "16bits configuration.\n" : "8bits configuration.\n");
        const std::size_t attr_size = attr_block_size(header, positions);
        const HeapBlock attr_block = allocate_zeroed(attr_size);
        if (!attr_block) {
            console_print("Error allocating memory!\n");
            finish_output(std::move(output), written, output_name);
            return kBgdFailed;
        }
        written = write_bytes(output.get(), attr_block.get(), attr_size) && written;
    }

    map.reset();
    return finish_output(std::move(output), written, output_name) ? kBgdBuilt : kBgdFailed;
}
