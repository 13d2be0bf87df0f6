// The tilesets read, the map made, the file written.
#include "dumptool/tiled_export.h"

#include "dumptool/objects_dump.h"
#include "dumptool/picture_files.h"
#include "dumptool/rebuild_command.h"
#include "dumptool/tiled_printer.h"
#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "frame/paths.h"
#include "picture/palette.h"
#include "picture/png_codec.h"
#include "tiled/map_writer.h"
#include "tiled/object_templates.h"
#include "tiledfiles/listed_tilesets.h"
#include "tiledfiles/tiled_files.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {
bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// OUT.tmj or OUT.json: the map as TMJ, else TMX.
bool writes_tmj(const std::string& output) { return ends_with(output, ".tmj") || ends_with(output, ".json"); }

// The tileset's tile count, and its name as the map refers to it: relative to
// the map's directory, with forward slashes, as Tiled writes it.
bool load_tileset(const std::string& name, const std::string& output, TiledTileset& tileset)
{
    if (!read_tileset_file(name, tileset))
        return false;
    tileset.source = reference_from(output, name);
    return true;
}

// The tilesets of a cell list as the map names them (a tileset file by its
// name relative to the map, one a map holds written whole, its image named
// from the map), first gids one after another, and each cell's gid; false
// after a message.
bool listed_tilesets(const TiledRequest& request, TiledExport& made)
{
    ListedTiles listed;
    if (!read_listed_tiles(request.cell_list, listed))
        return false;
    std::uint32_t next_gid = 1;
    for (std::size_t i = 0; i < listed.tilesets.size(); ++i) {
        const ListedTileset& from = listed.tilesets[i];
        TiledTileset tileset = from.tileset;
        if (from.held_as.empty()) {
            tileset.source = reference_from(request.output, name_beside(request.cell_list, from.file));
        } else {
            tileset.source.clear();
            for (TiledImage& image : tileset.images)
                image.source = reference_from(request.output, name_beside(from.image_base, image.source));
        }
        // A tileset that gives no count holds at least the tiles listed.
        for (const ListedTile& cell : listed.cells)
            if (cell.tileset == i && tileset.tile_count <= cell.tile)
                tileset.tile_count = from.tileset.tile_count != 0 ? tileset.tile_count : cell.tile + 1;
        tileset.first_gid = next_gid;
        next_gid += tileset.tile_count;
        made.listed.push_back(tileset);
    }
    for (const ListedTile& cell : listed.cells)
        made.gid_of_cell.push_back(made.listed[cell.tileset].first_gid + cell.tile);
    return true;
}

// The tileset made for a map without one: OUT-cells.tsx and OUT-cells.png
// beside the map, one numbered tile for each cell index; and, for ATTR
// entries that are not zero when no tileset of theirs is named,
// OUT-attr.tsx over the same image, a numbered tile for each value.
struct GeneratedTileset {
    std::string tsx;  // the files' names
    std::string png;
    std::string attr_tsx;
    std::string art_tsx;  // with --cells and --image: the cells' own tileset
    std::string art_png;
};

constexpr unsigned kGeneratedColumns = 16;

// Without any tileset named, the map gets numbered ones of its own (and
// its ATTR values are numbered as the cells).
bool generates_tilesets(const TiledRequest& request) { return request.tileset.empty() && request.cell_list.empty(); }

GeneratedTileset generated_names(const TiledRequest& request)
{
    const std::string stem = request.keep_tilesets.empty() ? without_extension(request.output) : request.keep_tilesets;
    return {stem + "-cells.tsx", stem + "-cells.png", stem + "-attr.tsx", stem + "-art.tsx", stem + "-art.png"};
}

TiledTileset generated_tileset(const TiledRequest& request, const GeneratedTileset& names, const char* name,
                               const std::string& tsx)
{
    TiledTileset tileset;
    tileset.name = name;
    tileset.tile_count = kPaletteTiles;
    tileset.columns = kGeneratedColumns;
    // A kept stem may lie in another folder than the map.
    tileset.source = request.keep_tilesets.empty() ? base_name(tsx) : reference_from(request.output, tsx);
    tileset.images.push_back({base_name(names.png), "", 0, 0});
    return tileset;
}

// The texts of the generated tilesets: the image, and each tileset that
// names it (the ATTR one where there is one).
struct GeneratedFiles {
    std::string png;
    std::string tsx;
    std::string attr_tsx;
};

// With --cells and --image: the cells cut into a sheet, and the tileset of
// the sheet, one tile a cell index; false after a message.
bool art_tileset(const TiledRequest& request, const GeneratedTileset& names, TiledExport& made, int& status)
{
    const std::unique_ptr<CellTiles> tiles =
        read_cell_tiles(request.file, request.cells, request.image, request.output, {0, 0}, status);
    if (!tiles)
        return false;
    const RgbaImage sheet = cell_sheet(*tiles, kGeneratedColumns);
    TiledTileset& tileset = made.cells;
    tileset.name = "art";
    tileset.tile_count = tiles->cell_count();
    tileset.columns = static_cast<long>(sheet.width / tiles->tile_width());
    tileset.tile_width = tiles->tile_width();
    tileset.tile_height = tiles->tile_height();
    tileset.source =
        request.keep_tilesets.empty() ? base_name(names.art_tsx) : reference_from(request.output, names.art_tsx);
    tileset.images.push_back(
        {base_name(names.art_png), "", static_cast<long>(sheet.width), static_cast<long>(sheet.height)});
    made.art_png = encode_png(sheet);
    made.art_tsx = write_tsx_tileset(tileset);
    return true;
}

GeneratedFiles generated_files(TiledTileset cells, const TiledTileset* attr, const TiledMap& map)
{
    const long width = map.tile_width > 0 ? map.tile_width : kZeroCellDrawnAs;
    const long height = map.tile_height > 0 ? map.tile_height : kZeroCellDrawnAs;
    const RgbaImage sheet =
        numbered_tile_sheet(static_cast<unsigned>(width), static_cast<unsigned>(height), kGeneratedColumns);
    const auto sized = [&](TiledTileset tileset) {
        tileset.tile_width = width;
        tileset.tile_height = height;
        tileset.images.front().width = sheet.width;
        tileset.images.front().height = sheet.height;
        return write_tsx_tileset(tileset);
    };
    return {encode_png(sheet), sized(std::move(cells)), attr ? sized(*attr) : std::string()};
}

// With --keep-tilesets, a generated file is written only where nothing has
// its name: a file the user made or edited stays (and the map names it), a
// link is never written through, and one that holds these bytes already is
// left alone without a word.
bool keeps_existing(const std::string& name, const std::string& text)
{
    if (name_is_free(name))
        return false;
    std::string bytes;
    const bool same =
        is_plain_file(name) && read_whole_file(name, bytes, text.size(), true) == WholeRead::read && bytes == text;
    if (!same)
        unix_error(kStatusDone, name + " is there already and is kept as it is (the map names it; remove it to have "
                                       "the numbered tileset made again)");
    return true;
}

void add_generated(const TiledRequest& request, const std::string& name, const std::string& text,
                   std::vector<OutputText>& outputs)
{
    if (request.keep_tilesets.empty() || !keeps_existing(name, text))
        outputs.push_back({name, text});
}
// Where the map's tiles come from: the numbered tilesets made for it (and
// for its ATTR values, where no tileset of theirs is named), a tileset, or
// a cell list's; false after a message.
bool choose_tilesets(const TiledRequest& request, const GeneratedTileset& generated, TiledExport& made, int& status)
{
    made.flip_bits = request.flip_bits;
    status = kStatusFailed;
    if (!request.cells.empty()) {
        if (!art_tileset(request, generated, made, status))
            return false;
    } else if (generates_tilesets(request))
        made.cells = generated_tileset(request, generated, "cells", generated.tsx);
    else if (!request.cell_list.empty() ? !listed_tilesets(request, made)
                                        : !load_tileset(request.tileset, request.output, made.cells))
        return false;
    if (generates_tilesets(request) && request.attr_tileset.empty()) {
        made.attr = generated_tileset(request, generated, "attr", generated.attr_tsx);
        made.attr_numbered = true;
    }
    return request.attr_tileset.empty() || load_tileset(request.attr_tileset, request.output, made.attr);
}

// The map as the export shows it, read from the BGD file: 0, or the status
// after the reason it cannot be shown.
int read_shown_map(const TiledRequest& request, ByteSource& input, TiledExport& made)
{
    // ATTR entries that are not zero are what the ATTR layer shows, but for
    // the bits that --flip-bits writes back into the gids.
    const DumpOutcome outcome = read_dump(input, *make_tiled_printer(made));
    if (const int status = refuse_unshowable_map(request.file, outcome, "--tiled shows BGD maps", kStatusRefused))
        return status;
    if (!made.problems.empty())
        return unix_error(kStatusRefused, request.file + " cannot be shown: " + made.problems.front());
    // The printed mapimport command would make other ATTR entries.
    const std::string flips_unread = flip_bits_refusal(outcome.header, made.has_attr_block, made.flip_bits);
    if (!flips_unread.empty())
        return unix_error(kStatusRefused, request.file + " cannot be shown: " + flips_unread);
    if (made.needs_attr_tileset && made.attr.source.empty())
        return unix_error(kStatusFailed,
                          request.file + " has ATTR entries that are not zero: --attr-tileset TSX shows them");
    return 0;
}

// The map and the tilesets made for it are replaced together, or none of
// them; the map last, so that it never names a tileset not yet there. Then
// the mapimport command that brings it back.
int write_map_and_tilesets(const TiledRequest& request, const GeneratedTileset& generated, const TiledExport& made)
{
    std::vector<OutputText> outputs;
    GeneratedFiles files;
    if (generates_tilesets(request)) {
        const bool numbers_attr = made.attr_numbered && made.needs_attr_tileset;
        const bool art = !request.cells.empty();
        // The ATTR tileset is numbered over the numbered image, made for it alone beside the art.
        files = generated_files(art ? generated_tileset(request, generated, "cells", generated.tsx) : made.cells,
                                numbers_attr ? &made.attr : nullptr, made.map);
        if (art) {
            add_generated(request, generated.art_png, made.art_png, outputs);
            add_generated(request, generated.art_tsx, made.art_tsx, outputs);
        }
        if (!art || numbers_attr)
            add_generated(request, generated.png, files.png, outputs);
        if (!art)
            add_generated(request, generated.tsx, files.tsx, outputs);
        if (numbers_attr)
            add_generated(request, generated.attr_tsx, files.attr_tsx, outputs);
    }
    const std::string text = writes_tmj(request.output) ? write_tmj_map(made.map) : write_tmx_map(made.map);
    outputs.push_back({request.output, text});
    if (const int status = write_output_texts(outputs))
        return status;
    std::printf("%s\n",
                import_command(request.output, request.file, platform_command_shell(), request.cell_list).c_str());
    return 0;
}

// The objects file's objects as the map's object layers, each tile object's
// cell a gid as the cells' layer numbers them; 0, or the status after a
// message.
int add_objects(const TiledRequest& request, TiledExport& made)
{
    if (request.objects.empty())
        return 0;
    std::string bytes;
    if (!read_objects_file(request.objects, bytes))
        return kStatusFailed;
    const auto gid_of = [&made](unsigned cell) -> std::uint32_t {
        if (!made.gid_of_cell.empty())
            return cell < made.gid_of_cell.size() ? made.gid_of_cell[cell] : 0;
        return holds_tile(made.cells, cell) ? cell + made.cells.first_gid : 0;
    };
    std::string problem;
    if (!object_layers_of(bytes, gid_of, made.map.object_layers, problem))
        return unix_error(kStatusRefused, request.objects + " cannot be shown: " + problem);
    // The objects file names templates from its folder; the map names them
    // from its own.
    if (request.output != "-")
        move_template_references(made.map.object_layers, request.objects, request.output);
    return 0;
}
}  // namespace

int export_tiled(const TiledRequest& request, ByteSource& input)
{
    if (!ends_with(request.output, ".tmx") && !writes_tmj(request.output))
        return unix_error(kStatusFailed, "--tiled writes OUT.tmx, OUT.tmj or OUT.json, not " + request.output);
    const GeneratedTileset generated = generated_names(request);
    std::vector<LabelledOutput> made_files = {{request.output, "the map"}};
    if (generates_tilesets(request))
        made_files.insert(made_files.end(), {{generated.tsx, "the numbered tileset"},
                                             {generated.png, "the numbered tileset's image"},
                                             {generated.attr_tsx, "the numbered ATTR tileset"}});
    if (!request.cells.empty())
        made_files.insert(made_files.end(),
                          {{generated.art_tsx, "the cells' tileset"}, {generated.art_png, "the cells' tileset image"}});
    const std::string refusal =
        output_over_input(made_files, {request.file, request.tileset, request.attr_tileset, request.cell_list,
                                       request.objects, request.cells, request.image});
    if (!refusal.empty())
        return unix_error(kStatusFailed, refusal);
    TiledExport made;
    int status = kStatusFailed;
    if (!choose_tilesets(request, generated, made, status))
        return status;
    if (const int status = read_shown_map(request, input, made))
        return status;
    if (const int status = add_objects(request, made))
        return status;
    return write_map_and_tilesets(request, generated, made);
}
