#include "celltool/cel_builder.h"

#include "celltool/cel_description.h"
#include "frame/console.h"
#include "frame/decimal.h"
#include "frame/dos_text.h"
#include "frame/file_reports.h"
#include "frame/files.h"
#include "frame/heap.h"

namespace {
constexpr std::uint8_t kCelResult = 0;

// Fills the record table from the description and says how reading ended,
// unless it ended after the last cell.
void read_description(std::FILE* description, std::uint8_t* records, std::uint16_t cell_count)
{
    std::string line;
    for (unsigned lines_done = 0; lines_done < cell_count; ++lines_done) {
        if (!read_dos_line(description, line)) {
            console_print("Premature eof.\n");
            return;
        }
        const std::vector<std::string_view> tokens = split_description_line(line);
        if (tokens.empty()) {
            console_print("Done.\n");
            return;
        }
        // A line naming a cell outside the table is read like any other but
        // stores nothing.
        const std::int32_t index = parse_decimal(tokens[0]);
        const bool in_range = index >= 0 && index < cell_count;
        if (!in_range)
            console_print("Cell index %d is out of range.\n", static_cast<int>(index));
        std::uint8_t* record = in_range ? records + static_cast<std::size_t>(index) * kCellRecordSize : nullptr;

        for (std::size_t value = 0; value < kCellValueCount; ++value) {
            if (value + 1 >= tokens.size()) {
                console_print("Premature eof.\n");
                return;
            }
            if (record)
                store_cell_field(record, kCellValueFields[value], parse_decimal(tokens[value + 1]));
        }
    }
}
}  // namespace

std::uint8_t build_cel_file(const CelHeader& header, const std::string& description_name,
                            const std::string& output_name)
{
    const std::uint16_t cell_count = cel_cell_count(header);
    const std::size_t table_size = std::size_t{cell_count} * kCellRecordSize;
    const HeapBlock records = allocate_zeroed(table_size);
    if (!records) {
        console_print("Can't allocate memory!\n");
        return kCelResult;
    }

    {
        const FileHandle description = open_for_reading(description_name);
        if (!description) {
            report_file_failure("reading", description_name);
            return kCelResult;
        }
        read_description(description.get(), records.get(), cell_count);
    }  // closed before the output is created, which may replace it

    FileHandle output = create_output(output_name);
    if (!output) {
        report_file_failure("creating", output_name);
        return kCelResult;
    }
    bool written = write_bytes(output.get(), header.data(), header.size());
    written = write_bytes(output.get(), records.get(), table_size) && written;

    const std::size_t attr_size = attr_block_size(header, cell_count);
    if (attr_size > 0) {
        const HeapBlock attr_block = allocate_zeroed(attr_size);
        if (!attr_block) {
            console_print("Can't allocate memory!\n");
            finish_output(std::move(output), written, output_name);
            return kCelResult;
        }
        written = write_bytes(output.get(), attr_block.get(), attr_size) && written;
    }

    finish_output(std::move(output), written, output_name);
    return kCelResult;
}
