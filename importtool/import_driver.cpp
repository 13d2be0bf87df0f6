// mapimport's options, files and messages around the core.
#include "importtool/import_driver.h"

#include "frame/input_file.h"
#include "frame/make_depfile.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "importtool/bgd_import.h"
#include "tiled/cell_list.h"
#include "tiled/map_reader.h"
#include "tiledfiles/tiled_files.h"
#include "tilewright/tilewright.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
enum class Action {
    help,
    version,
    output,
    layer,
    attr_layer,
    attr_property,
    atl,
    flip_bits,
    cell_width,
    cell_height,
    cells,
    raw,
    depfile,
    cell_list,
    quiet
};

constexpr UnixOption<Action> kOptions[] = {
    {"-h", "--help", Action::help, nullptr, "print this help and end"},
    {nullptr, "--version", Action::version, nullptr, "print the version and end"},
    {"-o", "--output", Action::output, "FILE",
     "the BGD file (default: MAP with the extension .bgd; - is standard output)"},
    {"-l", "--layer", Action::layer, "NAME", "the tile layer of the cells (default: the first one)"},
    {nullptr, "--attr-layer", Action::attr_layer, "NAME", "a tile layer whose local tile ids are the ATTR entries"},
    {nullptr, "--attr-property", Action::attr_property, "NAME",
     "a tile property (bool, int or whole float) that is the ATTR entry"},
    {nullptr, "--atl", Action::atl, "8|16", "the width of an ATTR entry in bits (default 8)"},
    {nullptr, "--flip-bits", Action::flip_bits, "H,V,D",
     "keep each tile's horizontal, vertical and diagonal flip in these bits (0 to 15) of its ATTR entry"},
    {nullptr, "--cell-width", Action::cell_width, "N", "the BGD's cell width, 1 to 255 (default: the map's tiles')"},
    {nullptr, "--cell-height", Action::cell_height, "N", "the BGD's cell height, 1 to 255 (default: the map's tiles')"},
    {nullptr, "--cells", Action::cells, "FILE", "a CEL file: every cell index must be below its NumC"},
    {nullptr, "--raw", Action::raw, "FILE", "also write the raw map array that mapgen reads"},
    {nullptr, "--cell-list", Action::cell_list, "FILE",
     "number the tiles the layer uses from 0, and write which tile each cell is to FILE"},
    {nullptr, "--depfile", Action::depfile, "FILE",
     "also write a Make-style depfile: the BGD file depends on the map and every file it read"},
    {"-q", "--quiet", Action::quiet, nullptr, "say nothing when the file is written"},
};

struct Request {
    bool help = false;
    bool version = false;
    bool quiet = false;
    std::string map;
    int maps = 0;
    std::string output;
    std::string cells;
    std::string raw;
    std::string depfile;
    std::string cell_list;
    std::string flip_bits;
    bool flip_bits_given = false;  // "" is given too, and refused
    std::string cell_width;
    std::string cell_height;
    ImportOptions import;
};

void print_help()
{
    std::printf("Usage: mapimport [OPTIONS] [--] MAP\n"
                "Turns a Tiled map (TMX, TMJ or Tiled's CSV export, told by its content) into\n"
                "a BGD file. MAP - is standard input; then -o is needed.\n\nOptions:\n");
    print_unix_options(kOptions, 24);
    std::printf("\nExit status: 0 when the BGD file is written, 1 when the map does not fit one\n"
                "(the reason is named), 2 for bad usage or a map that cannot be read or parsed.\n");
}

bool usage_error(const std::string& what) { return unix_usage_error(what); }

void take_option(Action action, const char* value, Request& request)
{
    switch (action) {
    case Action::help: request.help = true; break;
    case Action::version: request.version = true; break;
    case Action::quiet: request.quiet = true; break;
    case Action::output: request.output = value; break;
    case Action::layer: request.import.layer = value; break;
    case Action::attr_layer: request.import.attr_layer = value; break;
    case Action::attr_property: request.import.attr_property = value; break;
    case Action::atl:
        request.import.atl = std::strcmp(value, "8") == 0 ? 8 : std::strcmp(value, "16") == 0 ? 16 : -1;
        break;
    case Action::flip_bits:
        request.flip_bits = value;
        request.flip_bits_given = true;
        break;
    case Action::cell_width: request.cell_width = value; break;
    case Action::cell_height: request.cell_height = value; break;
    case Action::cells: request.cells = value; break;
    case Action::raw: request.raw = value; break;
    case Action::depfile: request.depfile = value; break;
    case Action::cell_list:
        request.cell_list = value;
        request.import.lists_cells = true;
        break;
    }
}

// A whole number from `low` to `high`, in decimal digits alone.
bool number_in(const std::string& text, unsigned low, unsigned high, unsigned& value)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<unsigned>(std::stoul(text));
    return value >= low && value <= high;
}

// The options that take numbers, read into the import's; false after
// telling what is wrong.
bool parse_numbers(Request& request)
{
    ImportOptions& import = request.import;
    if (request.flip_bits_given && !FlipBits::parse(request.flip_bits, import.flip_bits))
        return usage_error(flip_bits_misused(request.flip_bits));
    if (import.flip_bits.needs_16_bits() && import.atl == 8)
        return usage_error("--flip-bits " + request.flip_bits + " needs 16-bit ATTR entries, not --atl 8");
    const std::pair<const std::string&, unsigned&> sizes[] = {{request.cell_width, import.cell_width},
                                                              {request.cell_height, import.cell_height}};
    for (const auto& [text, value] : sizes)
        if (!text.empty() && !number_in(text, 1, 255, value))
            return usage_error(std::string(&text == &request.cell_width ? "--cell-width" : "--cell-height") +
                               " takes a number from 1 to 255, not " + text);
    return true;
}

// The words in order, then what they say together; false after telling what is wrong.
bool parse(int argc, const char* const* argv, Request& request)
{
    const bool scanned = scan_unix_words(
        kOptions, argc, argv, [&](Action action, const char* value) { take_option(action, value, request); },
        [&](const char* word) {
            request.map = word;
            ++request.maps;
        });
    if (!scanned)
        return false;
    if (request.help || request.version)
        return true;
    if (request.maps != 1)
        return usage_error(request.maps == 0 ? "no MAP given" : "one MAP at a time");
    if (request.import.atl < 0)
        return usage_error("--atl is 8 or 16");
    if (!request.import.attr_layer.empty() && !request.import.attr_property.empty())
        return usage_error("--attr-layer and --attr-property do not go together");
    if (!parse_numbers(request))
        return false;
    if (request.map == "-" && request.output.empty())
        return usage_error("a map from standard input needs -o FILE");
    if (request.depfile == "-" || (!request.depfile.empty() && request.output == "-"))
        return usage_error("--depfile writes a file of what the BGD file depends on: neither may be standard output");
    if (request.cell_list == "-")
        return usage_error("--cell-list writes a file that names tilesets relative to itself, not standard output");
    return true;
}

// MAP with its extension replaced by .bgd.
std::string default_output(const std::string& map) { return without_extension(map) + ".bgd"; }

// Every file a run reads, in order, so that no output replaces one.
using FilesRead = std::vector<std::string>;

// A file named on the command line (a FIFO is waited for, as the user
// chose) or, with `regular_only`, a file another file names.
WholeRead read_named(const std::string& name, std::string& bytes, bool regular_only, std::string& why)
{
    if (name != "-")
        return read_whole_file(name, bytes, kLargestTiledFile, regular_only, &why);
    InputFile file;
    file.use_standard_input();
    const WholeRead read = read_rest(file, bytes, kLargestTiledFile);
    why = file.failure_reason();
    return read;
}

// What a CEL file's header says of its cells; false when it is no CEL file.
bool cel_cells(const std::string& name, CelCells& cells)
{
    std::string bytes;
    if (read_whole_file(name, bytes, TW_HEADER_SIZE) == WholeRead::failed || bytes.size() < TW_HEADER_SIZE ||
        static_cast<unsigned char>(bytes[0]) != TW_CEL_ID)
        return false;
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
    cells = {tw_cel_count(header), tw_cel_cell_width(header), tw_cel_cell_height(header)};
    return true;
}

// Any output that a run read or that a file it read names, or two outputs
// one file: refused first.
bool names_collide(const Request& request, const std::string& output, const FilesRead& read)
{
    const std::string refusal = output_over_input({{output, "the BGD file"},
                                                   {request.raw, "the raw array"},
                                                   {request.depfile, "the depfile"},
                                                   {request.cell_list, "the cell list"}},
                                                  read);
    if (!refusal.empty()) {
        unix_error(kStatusFailed, refusal);
        return true;
    }
    if (!request.raw.empty() && (request.raw == "-" ? output == "-" : same_output_place(request.raw, output))) {
        unix_error(kStatusFailed, "--raw and -o name the same file " + output);
        return true;
    }
    const std::pair<const char*, const std::string&> outputs[] = {
        {"-o", output}, {"--raw", request.raw}, {"--depfile", request.depfile}, {"--cell-list", request.cell_list}};
    for (std::size_t i = 2; i < 4; ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& one = outputs[i].second;
            const std::string& other = outputs[j].second;
            if (!one.empty() && !other.empty() && other != "-" && one != "-" && same_output_place(one, other)) {
                unix_error(kStatusFailed,
                           std::string(outputs[i].first) + " and " + outputs[j].first + " name the same file " + other);
                return true;
            }
        }
    return false;
}

std::string summary(const ImportedMap& imported, const std::string& output, const std::string& raw)
{
    std::string text = "wrote " + output + ": " + std::to_string(imported.width) + " x " +
                       std::to_string(imported.height) + " positions of " + std::to_string(imported.cell_width) +
                       " x " + std::to_string(imported.cell_height) + " cells from layer " + in_quotes(imported.layer) +
                       ", " + std::to_string(imported.blanks) + " blank, " +
                       (imported.att ? std::string("ATTR entries of ") + (imported.wide_attr ? "16" : "8") + " bits"
                                     : std::string("no ATTR block"));
    return raw.empty() ? text : text + "; and the map array " + raw;
}

// The map and what it names, imported; a status other than -1 after a message.
// The images a map's tilesets name: no output may replace one either.
void add_images_named(const TiledMap& map, const std::string& base, FilesRead& named)
{
    for (const TiledTileset& tileset : map.tilesets) {
        const std::string from = tileset.source.empty() ? base : name_beside(base, tileset.source);
        for (const TiledImage& image : tileset.images)
            if (!image.source.empty())
                named.push_back(name_beside(from, image.source));
    }
}

int import_map(const Request& request, FilesRead& read, FilesRead& named, ImportedMap& imported)
{
    std::string bytes;
    std::string why;
    const WholeRead map_read = read_named(request.map, bytes, false, why);
    const std::string map_name = request.map == "-" ? std::string("standard input") : request.map;
    read.push_back(request.map);
    if (map_read != WholeRead::read)
        return unix_error(kStatusFailed, tiled_file_unread(map_name, map_read, why, "map"));
    const std::string base = request.map == "-" ? std::string() : request.map;
    const TilesetLoader load = [&base, &read](const std::string& source, std::string& tileset, std::string& why) {
        const std::string path = name_beside(base, source);
        read.push_back(path);
        const WholeRead got = read_named(path, tileset, true, why);
        if (got == WholeRead::too_large)
            throw TiledError(path, 0, larger_than_any("tileset"));
        return got == WholeRead::read;
    };
    try {
        const TiledMap map = read_tiled_map(bytes, map_name, load);
        add_images_named(map, base, named);
        imported = import_bgd(map, request.import);
        if (!request.cells.empty()) {
            read.push_back(request.cells);
            CelCells cells;
            if (!cel_cells(request.cells, cells))
                return unix_error(kStatusFailed, request.cells + ": is no CEL file that can be read");
            check_cell_indexes(imported, cells, request.cells);
        }
    } catch (const TiledError& error) {
        return tell_tiled_error(error, kStatusFailed);
    } catch (const MapRefused& refusal) {
        return unix_error(kStatusRefused, map_name + ": " + refusal.what());
    }
    return -1;
}

// The files a depfile names: every file read, standard input aside.
std::vector<std::string> named_inputs(const FilesRead& read)
{
    std::vector<std::string> inputs;
    for (const std::string& name : read)
        if (name != "-")
            inputs.push_back(name);
    return inputs;
}

// The cell list, each tileset named relative to the list: its file, or the
// map that holds it; false after a message when the map came from standard
// input and holds one.
bool cell_list_text(const Request& request, const ImportedMap& imported, std::string& text)
{
    std::vector<ListedCell> cells = imported.cells;
    for (ListedCell& cell : cells) {
        if (cell.tileset.empty() && request.map == "-") {
            unix_error(kStatusFailed, "--cell-list names a tileset by the map that holds it, and a map from "
                                      "standard input has no name");
            return false;
        }
        cell.tileset = reference_from(request.cell_list,
                                      cell.tileset.empty() ? request.map : name_beside(request.map, cell.tileset));
    }
    try {
        text = write_cell_list(cells, request.cell_list);
    } catch (const TiledError& error) {
        tell_tiled_error(error, kStatusFailed);
        return false;
    }
    return true;
}

// Every output is made and written before any is put in place: a failure
// of one leaves the others as they were.
int write_outputs(const Request& request, const std::string& output, const ImportedMap& imported, const FilesRead& read)
{
    const std::vector<std::string> inputs = named_inputs(read);
    if (!request.depfile.empty()) {
        const std::string refusal = depfile_refusal(output, inputs);
        if (!refusal.empty())
            return unix_error(kStatusFailed, "--depfile " + request.depfile + ": " + refusal);
    }
    const std::string depfile = make_depfile(output, inputs);
    std::string cell_list;
    if (!request.cell_list.empty() && !cell_list_text(request, imported, cell_list))
        return kStatusFailed;
    const auto as_text = [](const std::vector<std::uint8_t>& bytes) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    std::vector<OutputBytes> wanted = {{output, as_text(imported.bgd), output == "-"}};
    if (!request.raw.empty())
        wanted.push_back({request.raw, as_text(imported.raw), request.raw == "-"});
    if (!request.depfile.empty())
        wanted.push_back({request.depfile, depfile});
    if (!request.cell_list.empty())
        wanted.push_back({request.cell_list, cell_list});
    OutputFailure failure;
    if (!write_outputs_together(wanted, failure))
        return unix_error(kStatusFailed, with_reason((failure.creating ? "cannot create " : "cannot write ") +
                                                         wanted[failure.index].name,
                                                     failure.reason));
    return kStatusDone;
}

int run_request(const Request& request)
{
    const std::string output = request.output.empty() ? default_output(request.map) : request.output;
    FilesRead read;
    FilesRead named;
    ImportedMap imported;
    const int status = import_map(request, read, named, imported);
    if (status >= 0)
        return status;
    FilesRead read_or_named = read;
    read_or_named.insert(read_or_named.end(), named.begin(), named.end());
    if (names_collide(request, output, read_or_named))
        return kStatusFailed;
    if (const int written = write_outputs(request, output, imported, read))
        return written;
    // Standard output that holds a file takes no summary.
    if (!request.quiet && output != "-" && request.raw != "-")
        std::printf("%s\n", summary(imported, output, request.raw).c_str());
    return kStatusDone;
}

constexpr UnixProgram<Request> kMapimport = {"mapimport", TILEWRIGHT_VERSION, parse, print_help, run_request};
}  // namespace

int run_mapimport(int argc, const char* const* argv) { return run_unix_program(kMapimport, argc, argv); }

std::vector<std::string> mapimport_option_words() { return unix_option_words(kOptions); }
