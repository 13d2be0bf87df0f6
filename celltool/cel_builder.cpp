#include "celltool/cel_builder.h"

#include "celltool/cel_description.h"
#include "frame/console.h"
#include "frame/heap_block.h"
#include "frame/input_file.h"
#include "frame/output_file.h"

namespace {
constexpr std::uint8_t kCelResult = 0;

// "Error reading NAME." and the like, then "Aborting!".
void report_file_failure(const char* doing, const std::string& name)
{
    console_print("Error %s %s.\nAborting!\n", doing, name.c_str());
}

void finish_output(OutputFile& output, const std::string& name)
{
    if (!output.commit())
        report_file_failure("writing", name);
}

// Reads the whole description into the record table; false after a report.
bool read_description_file(const std::string& description_name, std::uint8_t* records, std::uint16_t cell_count)
{
    InputFile description;
    if (!description.open(description_name)) {
        report_file_failure("reading", description_name);
        return false;
    }
    FileSource source;
    start_file_source(source, description);
    if (read_description(source.bytes, records, cell_count) == DescriptionEnd::read_error) {
        report_file_failure("reading", description_name);
        return false;
    }
    return true;
}  // closed before the output is made, which may replace it
}  // namespace

std::uint8_t build_cel_file(const CelHeader& header, const std::string& description_name,
                            const std::string& output_name)
{
    const std::uint16_t cell_count = cel_cell_count(header);
    const std::size_t table_size = std::size_t{cell_count} * kCellRecordSize;
    const HeapBlock records = allocate_zeroed_to_fill(table_size);
    if (!records) {
        console_print("Can't allocate memory!\n");
        return kCelResult;
    }
    if (!read_description_file(description_name, records.get(), cell_count))
        return kCelResult;

    OutputFile output;
    if (!output.create(output_name)) {
        report_file_failure("creating", output_name);
        return kCelResult;
    }
    output.write(header.data(), header.size());
    output.write(records.get(), table_size);

    const std::size_t attr_size = attr_block_size(header, cell_count);
    if (attr_size > 0) {
        // The zeros need no memory now, but the block is still taken (and
        // left unset): a run without the memory for it ends as it always has.
        const HeapBlock attr_block = allocate_unset(attr_size);
        if (!attr_block) {
            console_print("Can't allocate memory!\n");
            finish_output(output, output_name);  // the header and records, as far as they go
            return kCelResult;
        }
        output.write_zeros(attr_size);
    }
    finish_output(output, output_name);
    return kCelResult;
}
