// The create, write and commit of an export, and their messages.
#include "dumptool/write_output.h"

#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/unix_program.h"

#include <cstdint>
#include <cstdio>
#include <memory>

bool read_whole_input(ByteSource& input, std::size_t limit, std::string& bytes)
{
    while (bytes.size() <= limit && make_available(input, 1)) {
        bytes.append(reinterpret_cast<const char*>(input.next), bytes_available(input));
        input.next = input.end;
    }
    return !input.failed && bytes.size() <= limit;
}

int write_output_text(const std::string& name, std::string_view text) { return write_output_texts({{name, text}}); }

int write_output_texts(const std::vector<OutputText>& outputs)
{
    std::vector<std::unique_ptr<OutputFile>> files;
    std::vector<OutputFile*> pointers;
    for (const OutputText& output : outputs) {
        files.push_back(std::make_unique<OutputFile>());
        pointers.push_back(files.back().get());
        if (!files.back()->create(output.name)) {
            return unix_error(kStatusFailed,
                              with_reason("cannot create " + output.name, files.back()->failure_reason()));
        }
        files.back()->write(reinterpret_cast<const std::uint8_t*>(output.text.data()), output.text.size());
    }
    const std::size_t failed = commit_together(pointers.data(), pointers.size());
    if (failed < pointers.size()) {
        return unix_error(kStatusFailed,
                          with_reason("cannot write " + outputs[failed].name, pointers[failed]->failure_reason()));
    }
    return 0;
}

int refuse_unshowable_map(const std::string& file, const DumpOutcome& outcome, const std::string& cel_refusal,
                          int unshown)
{
    if (outcome.status == DumpStatus::unreadable)
        return unix_error(kStatusFailed, file + " " + outcome.problem);
    if (outcome.header.format != DumpFormat::bgd)
        return unix_error(kStatusFailed, file + " is a CEL file: " + cel_refusal);
    if (!outcome.findings.empty())
        return unix_error(unshown, file + " cannot be shown: " + outcome.findings.front());
    return 0;
}
