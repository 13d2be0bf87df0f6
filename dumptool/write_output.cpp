// The create, write and commit of an export, and their messages.
#include "dumptool/write_output.h"

#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/unix_program.h"

#include <cstdint>
#include <cstdio>

// Bytes already in the string count towards the limit. The size is tested before each batch, so a
// batch may pass the limit and then be refused: with a limit of 4 and batches of 3, the sizes run
// 3, 6 and the result is false. An input of exactly the limit is asked once more, to learn that it
// has ended.
bool read_whole_input(ByteSource& input, std::size_t limit, std::string& bytes)
{
    while (bytes.size() <= limit && make_available(input, 1)) {
        bytes.append(reinterpret_cast<const char*>(input.next), bytes_available(input));
        // Marks the batch as consumed, so that the next make_available has to refill.
        input.next = input.end;
    }
    return !input.failed && bytes.size() <= limit;
}

int write_output_text(const std::string& name, std::string_view text, bool standard_output)
{
    return write_output_texts({{name, text, standard_output}});
}

int write_output_texts(const std::vector<OutputText>& outputs)
{
    std::vector<OutputBytes> written;
    // The order is kept, because failure.index is used below to look up the name in outputs.
    for (const OutputText& output : outputs)
        written.push_back({output.name, output.text, output.standard_output});
    OutputFailure failure;
    if (!write_outputs_together(written, failure))
        return unix_error(kStatusFailed, with_reason((failure.creating ? "cannot create " : "cannot write ") +
                                                         outputs[failure.index].name,
                                                     failure.reason));
    return 0;
}

// Only the first finding is told.
int refuse_unshowable_file(const std::string& file, const DumpOutcome& outcome, int unshown)
{
    if (outcome.status == DumpStatus::unreadable)
        return unix_error(kStatusFailed, file + " " + outcome.problem);
    if (!outcome.findings.empty())
        return unix_error(unshown, file + " cannot be shown: " + outcome.findings.front());
    return 0;
}

int refuse_unshowable_map(const std::string& file, const DumpOutcome& outcome, const std::string& cel_refusal,
                          int unshown)
{
    // An unreadable file passes through, so that its own problem is told instead of its format.
    if (outcome.status != DumpStatus::unreadable && outcome.header.format != DumpFormat::bgd)
        return unix_error(kStatusFailed, file + " is a CEL file: " + cel_refusal);
    return refuse_unshowable_file(file, outcome, unshown);
}

std::string flip_bits_refusal(const DumpHeader& header, bool has_attr, const FlipBits& flip_bits)
{
    if (!flip_bits.keeps())
        return "";
    if (!has_attr)
        return "--flip-bits reads the flips from its ATTR entries, and it has none";
    // Without this flag the entries are 8 bits wide, and only flips that need 16 are refused.
    const bool wide = (tw_flags(header.bytes) & TW_FLAG_ATL) != 0;
    if (!wide && flip_bits.needs_16_bits())
        return "--flip-bits " + flip_bits.text() + " reads bits past its 8-bit ATTR entries";
    return "";
}
