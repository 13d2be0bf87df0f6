// The create, write and commit of an export, and their messages.
#include "dumptool/write_output.h"

#include "frame/input_file.h"
#include "frame/output_file.h"
#include "tiled/map_reader.h"

#include <cstdint>
#include <cstdio>

bool read_whole_input(ByteSource& input, std::size_t limit, std::string& bytes)
{
    while (bytes.size() <= limit && make_available(input, 1)) {
        bytes.append(reinterpret_cast<const char*>(input.next), bytes_available(input));
        input.next = input.end;
    }
    return !input.failed && bytes.size() <= limit;
}

bool read_tileset_file(const std::string& name, TiledTileset& tileset)
{
    std::string bytes;
    if (!read_whole_file(name, bytes)) {
        export_failure(name + " cannot be read", kStatusFailed);
        return false;
    }
    try {
        tileset = read_tiled_tileset(bytes, name);
    } catch (const TiledError& error) {
        export_failure(error.file + ": " + error.what(), kStatusFailed);
        return false;
    }
    return true;
}

int write_output_text(const std::string& name, std::string_view text)
{
    OutputFile out;
    if (!out.create(name)) {
        std::fprintf(stderr, "tiledump: cannot create %s\n", name.c_str());
        return kStatusFailed;
    }
    out.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!out.commit()) {
        std::fprintf(stderr, "tiledump: cannot write %s\n", name.c_str());
        return kStatusFailed;
    }
    return 0;
}

int export_failure(const std::string& what, int status)
{
    std::fprintf(stderr, "tiledump: %s\n", what.c_str());
    return status;
}

int refuse_unshowable_map(const std::string& file, const DumpOutcome& outcome, const std::string& cel_refusal,
                          int unshown)
{
    if (outcome.status == DumpStatus::unreadable)
        return export_failure(file + " " + outcome.problem, kStatusFailed);
    if (outcome.header.format != DumpFormat::bgd)
        return export_failure(file + " is a CEL file: " + cel_refusal, kStatusFailed);
    if (outcome.has_findings_besides_attr())
        return export_failure(file + " cannot be shown: " + outcome.findings.front(), unshown);
    return 0;
}
