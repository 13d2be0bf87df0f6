// The create, write and commit of an export, and their messages.
#include "dumptool/write_output.h"

#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "tiled/map_reader.h"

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

namespace {
// The first tileset of the map `name` (or the one it holds by the name
// `wanted`), and the file its image is named from.
TiledTileset tileset_of_map(const std::string& name, std::string_view bytes, const std::string& wanted,
                            std::string& image_base)
{
    const TilesetLoader load = [&name](const std::string& source, std::string& tileset, std::string& why) {
        const WholeRead read = read_whole_file(name_beside(name, source), tileset, kLargestTiledFile, true, &why);
        if (read == WholeRead::too_large)
            why = "larger than " + std::to_string(kLargestTiledFile) + " bytes";
        return read == WholeRead::read;
    };
    const TiledMap map = read_tiled_map(bytes, name, load);
    if (map.tilesets.empty())
        throw TiledError(name, 0, "is a map without a tileset: give its tileset, or a map that has one");
    for (const TiledTileset& tileset : map.tilesets) {
        if (!wanted.empty() && !(tileset.source.empty() && tileset.name == wanted))
            continue;
        image_base = tileset.source.empty() ? name : name_beside(name, tileset.source);
        return tileset;
    }
    throw TiledError(name, 0, "holds no tileset named " + in_quotes(wanted));
}
}  // namespace

bool read_tiled_file(const std::string& name, const char* what, std::string& bytes)
{
    std::string why;
    const WholeRead read = read_whole_file(name, bytes, kLargestTiledFile, false, &why);
    if (read != WholeRead::read) {
        unix_error(kStatusFailed, read == WholeRead::too_large
                                      ? name + " is larger than " + std::to_string(kLargestTiledFile) +
                                            " bytes, more than any " + what + " that is read"
                                      : with_reason(name + " cannot be read", why));
        return false;
    }
    return true;
}

bool read_tileset_file(const std::string& name, TiledTileset& tileset, std::string* image_base,
                       const std::string& held_as)
{
    std::string bytes;
    if (!read_tiled_file(name, "tileset", bytes))
        return false;
    try {
        if (image_base && (!held_as.empty() || holds_tiled_map(bytes))) {
            tileset = tileset_of_map(name, bytes, held_as, *image_base);
        } else {
            tileset = read_tiled_tileset(bytes, name);
            if (image_base)
                *image_base = name;
        }
    } catch (const TiledError& error) {
        unix_error(kStatusFailed, error.file + ": " + error.what());
        return false;
    }
    return true;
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
