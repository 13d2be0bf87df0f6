// The tilesets read, the map made, the file written.
#include "dumptool/tiled_export.h"

#include "dumptool/rebuild_command.h"
#include "dumptool/tiled_printer.h"
#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "frame/paths.h"
#include "tiled/map_reader.h"
#include "tiled/map_writer.h"

#include <cstdio>
#include <filesystem>

namespace {
constexpr int kStatusUnshown = 1;
constexpr int kStatusFailed = 2;

namespace fs = std::filesystem;

int fail(const std::string& what, int status)
{
    std::fprintf(stderr, "tiledump: %s\n", what.c_str());
    return status;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The tileset's tile count, and its name as the map refers to it: relative to
// the map's directory, with forward slashes, as Tiled writes it.
bool load_tileset(const std::string& name, const std::string& output, TiledTileset& tileset)
{
    InputFile file;
    std::string bytes;
    if (!file.open(name) || !read_rest(file, bytes)) {
        fail(name + " cannot be read", kStatusFailed);
        return false;
    }
    try {
        tileset = read_tiled_tileset(bytes, name);
    } catch (const TiledError& error) {
        fail(error.file + ": " + error.what(), kStatusFailed);
        return false;
    }
    std::error_code error;
    const fs::path map_directory = fs::absolute(fs::u8path(output), error).parent_path();
    const fs::path relative = fs::proximate(fs::absolute(fs::u8path(name), error), map_directory, error);
    tileset.source = error ? fs::u8path(name).generic_u8string() : relative.generic_u8string();
    return true;
}
}  // namespace

int export_tiled(const TiledRequest& request, ByteSource& input)
{
    const bool json = ends_with(request.output, ".tmj") || ends_with(request.output, ".json");
    if (!json && !ends_with(request.output, ".tmx"))
        return fail("--tiled writes OUT.tmx, OUT.tmj or OUT.json, not " + request.output, kStatusFailed);
    for (const std::string& tileset : {request.tileset, request.attr_tileset})
        if (!tileset.empty() && same_existing_file(tileset, request.output))
            return fail(request.output + " is " + tileset + " itself: the map would replace it", kStatusFailed);
    TiledExport made;
    if (!load_tileset(request.tileset, request.output, made.cells) ||
        (!request.attr_tileset.empty() && !load_tileset(request.attr_tileset, request.output, made.attr)))
        return kStatusFailed;

    const DumpOutcome outcome = read_dump(input, *make_tiled_printer(made));
    if (outcome.status == DumpStatus::unreadable)
        return fail(request.file + " " + outcome.problem, kStatusFailed);
    if (outcome.header.format != DumpFormat::bgd)
        return fail(request.file + " is a CEL file: --tiled shows BGD maps", kStatusFailed);
    // ATTR entries that are not zero are what the ATTR layer shows.
    const std::size_t other_findings = outcome.findings.size() - (outcome.nonzero_attr_entries ? 1 : 0);
    if (other_findings > 0)
        return fail(request.file + " cannot be shown: " + outcome.findings.front(), kStatusUnshown);
    if (!made.problems.empty())
        return fail(request.file + " cannot be shown: " + made.problems.front(), kStatusUnshown);
    if (made.needs_attr_tileset && request.attr_tileset.empty())
        return fail(request.file + " has ATTR entries that are not zero: --attr-tileset TSX shows them", kStatusFailed);

    const std::string text = json ? write_tmj_map(made.map) : write_tmx_map(made.map);
    if (const int status = write_output_text(request.output, text))
        return status;
    std::printf("%s\n", import_command(request.output, request.file).c_str());
    return 0;
}
