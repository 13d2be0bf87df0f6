#include "maptool/bgd_builder.h"

#include "frame/console.h"
#include "frame/heap_block.h"
#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/paths.h"

#include <algorithm>

namespace {
// "Error reading NAME." and the like, then "Aborting!".
void report_file_failure(const char* doing, const std::string& name)
{
    console_print("Error %s %s.\nAborting!\n", doing, name.c_str());
}

// Puts the output in place; false after "Error writing NAME." (the old file
// is then as it was).
bool finish_output(OutputFile& output, const std::string& name)
{
    if (output.commit())
        return true;
    report_file_failure("writing", name);
    return false;
}

// Map bytes are taken a few pages at a time: the map needs no more memory
// however large it is.
constexpr std::size_t kMapReadSize = 16 * 1024;

// Streams the first `positions` map bytes into entries; positions past the
// end of the map array get entry 0. False when the map array failed.
bool write_map_entries(InputFile& map, OutputFile& output, std::size_t positions)
{
    FileSource source;
    start_file_source(source, map, positions, kMapReadSize);
    std::size_t done = 0;
    while (done < positions && make_available(source.bytes, 1)) {
        const std::size_t count =
            std::min({bytes_available(source.bytes), positions - done, kOutputBufferSize / kMapEntrySize});
        convert_map_bytes(source.bytes.next, count, output.space(count * kMapEntrySize));
        source.bytes.next += count;
        done += count;
    }
    output.write_zeros((positions - done) * kMapEntrySize);
    return !source.bytes.failed;
}
}  // namespace

std::uint8_t build_bgd_file(const BgdHeader& header, const std::string& map_name, const std::string& output_name)
{
    InputFile map;
    if (!map.open(map_name)) {
        report_file_failure("reading", map_name);
        return kBgdFailed;
    }
    // Creating the output would empty the map array before it is read.
    OutputFile output;
    if (same_existing_file(map_name, output_name) || !output.create(output_name)) {
        map.close();
        report_file_failure("creating", output_name);
        return kBgdFailed;
    }

    const std::size_t positions = bgd_position_count(header);
    output.write(header.data(), header.size());
    if (!write_map_entries(map, output, positions)) {
        report_file_failure("reading", map_name);
        return kBgdFailed;  // the output is discarded: the old one stays
    }

    if (has_attr_block(header)) {
        console_print(has_wide_attr_entries(header) ? "16bits configuration.\n" : "8bits configuration.\n");
        const std::size_t attr_size = attr_block_size(header, positions);
        // The zeros need no memory now, but the block is still taken (and
        // left unset): a run without the memory for it ends as it always has.
        const HeapBlock attr_block = allocate_unset(attr_size);
        if (!attr_block) {
            console_print("Error allocating memory!\n");
            finish_output(output, output_name);  // the header and every entry
            return kBgdFailed;
        }
        output.write_zeros(attr_size);
    }

    map.close();
    return finish_output(output, output_name) ? kBgdBuilt : kBgdFailed;
}
