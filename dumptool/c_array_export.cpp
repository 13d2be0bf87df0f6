// The bytes read and checked, the header written.
#include "dumptool/c_array_export.h"

#include "dumptool/dump_reader.h"
#include "dumptool/text_out.h"
#include "dumptool/write_output.h"

#include <cctype>
#include <cstdio>

namespace {
constexpr int kStatusInconsistent = 1;

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void define(TextOut& out, const std::string& macro, std::uint64_t value)
{
    out.add("#define ");
    out.add(macro);
    out.add(' ');
    out.add_decimal(value);
    out.add("u\n");
}

std::string header_text(const std::string& file, const std::string& name, const std::string& bytes,
                        const DumpHeader& header)
{
    const std::string macro = upper(name);
    TextOut out(nullptr);
    std::string shown = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    for (std::size_t at; (at = shown.find("*/")) != std::string::npos;)
        shown.replace(at, 2, "* /");  // the comment must not end inside the name
    out.add("/* " + shown + " as a C array, written by tiledump --c-array. */\n");
    out.add("#ifndef " + macro + "_H\n#define " + macro + "_H\n\n");
    define(out, macro + "_SIZE", bytes.size());
    const std::uint8_t* fields = header.bytes;
    if (header.format == DumpFormat::cel) {
        define(out, macro + "_CELLS", tw_cel_count(fields));
        define(out, macro + "_CELL_WIDTH", tw_cel_cell_width(fields));
        define(out, macro + "_CELL_HEIGHT", tw_cel_cell_height(fields));
    } else {
        define(out, macro + "_WIDTH", tw_bgd_width(fields));
        define(out, macro + "_HEIGHT", tw_bgd_height(fields));
        define(out, macro + "_CELL_WIDTH", tw_bgd_cell_width(fields));
        define(out, macro + "_CELL_HEIGHT", tw_bgd_cell_height(fields));
    }
    out.add("\nstatic const unsigned char " + name + "[" + macro + "_SIZE] = {");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.add(i % 12 == 0 ? "\n    " : " ");
        out.add("0x");
        out.add_hex(static_cast<unsigned char>(bytes[i]), 2);
        if (i + 1 < bytes.size())
            out.add(',');
    }
    out.add("\n};\n\n#endif\n");
    return std::string(out.text());
}
}  // namespace

std::string c_name_of(const std::string& file_name)
{
    std::size_t start = file_name.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    const std::size_t dot = file_name.find('.', start);
    std::string name = file_name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            c = '_';
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        name = "_" + name;
    return name;
}

int export_c_array(const CArrayRequest& request, ByteSource& input)
{
    std::string bytes;
    if (!read_whole_input(input, kLargestDumpFile, bytes))
        return export_failure(request.file + (input.failed ? " cannot be read" : " is larger than any CEL or BGD file"),
                              kStatusFailed);
    ByteSource held = memory_source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SilentPrinter silent;
    const DumpOutcome outcome = read_dump(held, silent);
    if (outcome.status == DumpStatus::unreadable)
        return export_failure(request.file + " " + outcome.problem, kStatusFailed);
    // ATTR entries that are not zero are what a map imported from Tiled holds.
    if (outcome.has_findings_besides_attr())
        return export_failure(request.file + " cannot be embedded: " + outcome.findings.front(), kStatusInconsistent);

    const std::string name = request.name.empty() ? c_name_of(request.file) : request.name;
    const std::string text = header_text(request.file, name, bytes, outcome.header);
    return write_output_text(request.output, text);
}
