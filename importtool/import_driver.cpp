// mapimport's options, files and messages around the core.
#include "importtool/import_driver.h"

#include "frame/file_lock.h"
#include "frame/input_file.h"
#include "frame/make_depfile.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "importtool/bgd_import.h"
#include "importtool/import_report.h"
#include "importtool/objects_import.h"
#include "importtool/unkept.h"
#include "tiled/cell_list.h"
#include "tiled/map_reader.h"
#include "tiled/object_templates.h"
#include "tiled/tiled_project.h"
#include "tiledfiles/tiled_files.h"
#include "tilewright/tilewright.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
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
    frozen,
    all_layers,
    output_dir,
    objects,
    object_layer,
    project,
    strict,
    report,
    quiet
};

constexpr UnixOption<Action> kOptions[] = {
    {"-h", "--help", Action::help, nullptr, "print this help and end"},
    {nullptr, "--version", Action::version, nullptr, "print the version and end"},
    {"-o", "--output", Action::output, "FILE",
     "the BGD file (default: MAP with the extension .bgd; - is standard output)"},
    {"-l", "--layer", Action::layer, "NAME",
     "a tile layer of the cells: a name, a group path (group/name) or a place (#2, the second); again for another, "
     "a BGD file each (default: the first one)"},
    {nullptr, "--all-layers", Action::all_layers, nullptr, "every tile layer of each map, a BGD file each"},
    {nullptr, "--output-dir", Action::output_dir, "DIR",
     "the BGD files of several layers or maps: DIR/MAP.bgd, or DIR/MAP.LAYER.bgd where a map gives several"},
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
     "number the tiles the layers use together, and write which tile each cell is to FILE; a tile FILE lists "
     "already keeps its cell"},
    {nullptr, "--frozen", Action::frozen, nullptr,
     "--cell-list: refuse a tile the list does not hold, rather than add it"},
    {nullptr, "--objects", Action::objects, "FILE",
     "also write the map's objects to FILE, an objects file (templates resolved, placed on the BGD map)"},
    {nullptr, "--object-layer", Action::object_layer, "NAME",
     "--objects: an object layer to write, a name or a group path; again for another (default: every one)"},
    {nullptr, "--project", Action::project, "FILE",
     "--objects: a Tiled project whose classes give their members' defaults and whose enums are checked"},
    {nullptr, "--strict", Action::strict, nullptr,
     "refuse a map that has what the outputs cannot carry (objects not written, other layers, opacity...)"},
    {nullptr, "--report", Action::report, "json",
     "print every finding of the run (refusals, warnings, failures) as JSON on standard output, and no summary"},
    {nullptr, "--depfile", Action::depfile, "FILE",
     "also write a Make-style depfile: the BGD file depends on the map and every file it read"},
    {"-q", "--quiet", Action::quiet, nullptr, "say nothing when the file is written"},
};

struct Request {
    bool help = false;
    bool version = false;
    bool quiet = false;
    std::vector<std::string> maps;
    std::vector<std::string> layers;
    bool all_layers = false;
    std::string output_dir;
    std::string output;
    std::string cells;
    std::string raw;
    std::string depfile;
    std::string cell_list;
    std::string objects;
    std::vector<std::string> object_layers;
    std::string project;
    bool strict = false;
    std::string report;  // the format, or empty for none
    std::string flip_bits;
    bool flip_bits_given = false;  // "" is given too, and refused
    std::string cell_width;
    std::string cell_height;
    ImportOptions import;
};

void print_help()
{
    std::printf("Usage: mapimport [OPTIONS] [--] MAP...\n"
                "Turns a Tiled map (TMX, TMJ or Tiled's CSV export, told by its content) into\n"
                "a BGD file, or several maps and layers into one each. MAP - is standard\n"
                "input; then -o is needed.\n\nOptions:\n");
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
    case Action::layer: request.layers.push_back(value); break;
    case Action::all_layers: request.all_layers = true; break;
    case Action::output_dir: request.output_dir = value; break;
    case Action::frozen: request.import.frozen = true; break;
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
    case Action::objects: request.objects = value; break;
    case Action::object_layer: request.object_layers.push_back(value); break;
    case Action::project: request.project = value; break;
    case Action::strict: request.strict = true; break;
    case Action::report: request.report = value; break;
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

// Whether the run makes one BGD file at most, as the words alone tell.
bool one_output(const Request& request)
{
    return request.maps.size() == 1 && request.layers.size() <= 1 && !request.all_layers;
}

// The options of several layers and maps, and of the outputs, together;
// false after telling what is wrong.
bool parse_outputs(const Request& request)
{
    if (request.all_layers && !request.layers.empty())
        return usage_error("--all-layers and --layer do not go together");
    if (request.import.frozen && request.cell_list.empty())
        return usage_error("--frozen keeps a --cell-list FILE as it is: it goes with one");
    if (!request.output_dir.empty() && !request.output.empty())
        return usage_error("-o names one BGD file and --output-dir the folder of several: one of them");
    if (!one_output(request) && request.output_dir.empty() && !request.output.empty())
        return usage_error("-o names one BGD file, and several maps or layers make one each: --output-dir DIR "
                           "names them");
    if (!request.raw.empty() && !one_output(request))
        return usage_error("--raw writes the map array of one layer: one MAP and one --layer at most");
    if (request.maps.size() > 1 && std::count(request.maps.begin(), request.maps.end(), "-") != 0)
        return usage_error("a map from standard input is the only MAP");
    if (!request.objects.empty() && request.maps.size() > 1)
        return usage_error("--objects writes the objects of one map: one MAP");
    if (request.objects.empty() && !request.object_layers.empty())
        return usage_error("--object-layer chooses the layers that --objects FILE writes: it goes with one");
    if (request.objects.empty() && !request.project.empty())
        return usage_error("--project gives the classes of the objects that --objects FILE writes: it goes with one");
    return true;
}

// The words in order, then what they say together; false after telling what is wrong.
bool parse(int argc, const char* const* argv, Request& request)
{
    const bool scanned = scan_unix_words(
        kOptions, argc, argv, [&](Action action, const char* value) { take_option(action, value, request); },
        [&](const char* word) { request.maps.push_back(word); });
    if (!scanned)
        return false;
    if (request.help || request.version)
        return true;
    if (request.maps.empty())
        return usage_error("no MAP given");
    if (!parse_outputs(request))
        return false;
    if (request.import.atl < 0)
        return usage_error("--atl is 8 or 16");
    if (!request.import.attr_layer.empty() && !request.import.attr_property.empty())
        return usage_error("--attr-layer and --attr-property do not go together");
    if (!parse_numbers(request))
        return false;
    if (request.maps.front() == "-" && request.output.empty())
        return usage_error("a map from standard input needs -o FILE");
    if (request.depfile == "-" || (!request.depfile.empty() && request.output == "-"))
        return usage_error("--depfile writes a file of what the BGD file depends on: neither may be standard output");
    if ((request.output == "-") + (request.raw == "-") + (request.objects == "-") > 1)
        return usage_error("-o, --raw and --objects would share standard output: one of them may be -");
    if (request.cell_list == "-")
        return usage_error("--cell-list writes a file that names tilesets relative to itself, not standard output");
    if (!request.report.empty() && request.report != "json")
        return usage_error("--report prints json, not " + request.report);
    if (!request.report.empty() && (request.output == "-" || request.raw == "-" || request.objects == "-"))
        return usage_error("--report prints on standard output, which an output of - would share: name a file");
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
    if (read_whole_file(name, bytes, TW_HEADER_SIZE, true) == WholeRead::failed || bytes.size() < TW_HEADER_SIZE ||
        static_cast<unsigned char>(bytes[0]) != TW_CEL_ID)
        return false;
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
    cells = {tw_cel_count(header), tw_cel_cell_width(header), tw_cel_cell_height(header)};
    return true;
}

// Every output is open until all are written, each armed for the signals'
// clean-up: a run holds a few more than its BGD files.
constexpr std::size_t kLargestRunOutputs = 250;

// One BGD file the run makes: the layer imported, and where it goes.
struct MadeMap {
    std::string map;  // as named on the command line
    std::string output;
    ImportedMap imported;
};

// Any output that a run read or that a file it read names, or two outputs
// one file: refused first. The cell list is read and written both: it is
// the run's state, kept apart from the inputs.
bool names_collide(const Request& request, const std::vector<MadeMap>& made, const FilesRead& read)
{
    std::vector<LabelledOutput> outputs;
    for (const MadeMap& one : made)
        outputs.push_back({one.output, "the BGD file"});
    outputs.push_back({request.raw, "the raw array"});
    outputs.push_back({request.depfile, "the depfile"});
    outputs.push_back({request.cell_list, "the cell list"});
    outputs.push_back({request.objects, "the objects file"});
    const std::string refusal = output_over_input(outputs, read);
    if (!refusal.empty()) {
        unix_error(kStatusFailed, refusal);
        return true;
    }
    // Two layers to one file: the same name, or names one file system
    // takes for one (Ground.bgd and ground.bgd on Windows).
    std::vector<std::string> bgd_names;
    for (const MadeMap& one : made)
        bgd_names.push_back(one.output);
    std::size_t earlier = 0;
    std::size_t later = 0;
    if (two_names_of_one_place(bgd_names, earlier, later)) {
        const MadeMap& first = made[earlier];
        const MadeMap& one = made[later];
        unix_error(kStatusFailed, "the layers " + in_quotes(first.imported.layer) +
                                      (first.map == one.map ? "" : " of " + first.map) + " and " +
                                      in_quotes(one.imported.layer) + " of " + one.map + " would both be written to " +
                                      (first.output == one.output ? one.output : first.output + " and " + one.output) +
                                      (first.output == one.output ? "" : ", one file here"));
        return true;
    }
    // Each other output against the BGD files and the ones before it.
    const std::pair<const char*, const std::string&> others[] = {{"--raw", request.raw},
                                                                 {"--depfile", request.depfile},
                                                                 {"--cell-list", request.cell_list},
                                                                 {"--objects", request.objects}};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& one = others[i].second;
        if (one.empty())
            continue;
        for (const MadeMap& bgd : made)
            if (one == "-" ? bgd.output == "-" : bgd.output != "-" && same_output_place(one, bgd.output)) {
                unix_error(kStatusFailed, std::string(others[i].first) + " and " +
                                              (made.size() == 1 ? "-o" : "--output-dir") + " name the same file " +
                                              bgd.output);
                return true;
            }
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& other = others[j].second;
            if (!other.empty() && other != "-" && one != "-" && same_output_place(one, other)) {
                unix_error(kStatusFailed,
                           std::string(others[i].first) + " and " + others[j].first + " name the same file " + other);
                return true;
            }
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

// How the cell list names each of the map's tilesets: relative to the
// list, its file or the map that holds it ("" for a map from standard
// input, which has no name).
std::vector<std::string> listed_files_of(const std::string& list, const std::string& map_file, const TiledMap& map)
{
    std::vector<std::string> files;
    for (const TiledTileset& tileset : map.tilesets)
        files.push_back(
            map_file == "-" && tileset.source.empty()
                ? std::string()
                : reference_from(list, tileset.source.empty() ? map_file : name_beside(map_file, tileset.source)));
    return files;
}

// The layers chosen of a map: each named, every one, or the first.
std::vector<std::string> layers_chosen(const Request& request, const TiledMap& map)
{
    if (!request.all_layers)
        return request.layers.empty() ? std::vector<std::string>{""} : request.layers;
    std::vector<std::string> every;
    for (std::size_t at = 1; at <= map.layers.size(); ++at)
        every.push_back("#" + std::to_string(at));
    return every.empty() ? std::vector<std::string>{""} : every;
}

// A layer's path as a part of a file name: each character but a letter, a
// digit, '-' and '_' made '_', so that no layer's name leads out of the
// folder.
std::string file_part(const std::string& path)
{
    std::string part = path;
    for (char& c : part)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            c = '_';
    return part.empty() ? std::string("_") : part;
}

// Where a layer's BGD file goes: -o, or MAP.bgd; with --output-dir,
// DIR/MAP.bgd, or DIR/MAP.LAYER.bgd where the map gives several.
std::string output_of(const Request& request, const std::string& map_file, const ImportedMap& imported, bool several)
{
    if (request.output_dir.empty())
        return request.output.empty() ? default_output(map_file) : request.output;
    const std::string stem = base_name(without_extension(map_file));
    const bool ends_in_separator = directory_part(request.output_dir) == request.output_dir;
    return name_beside(request.output_dir + (ends_in_separator ? "" : "/"),
                       stem + (several ? "." + file_part(imported.layer) : "") + ".bgd");
}

// What a run makes besides the BGD files: the objects file's bytes, and
// what the maps have that the outputs do not carry.
struct RunExtras {
    std::optional<TiledProject> project;
    std::vector<std::uint8_t> objects;
    std::vector<ReportEntry> unkept;
    bool reports = false;
    std::vector<ReportEntry> report;  // with --report: each message told, in order
};

// A refusal told: on standard error, and in the report in full, in place
// of the bare message the report's watch took of it.
int tell_refusal(RunExtras& extras, const std::string& map_name, const Finding& finding)
{
    const int status = unix_error(kStatusRefused, map_name + ": " + finding.message);
    if (extras.reports)
        extras.report.back() = {false, map_name, finding};
    return status;
}

// The paths of the tile layers the run read of a map: the cells' layers,
// and their ATTR layer.
std::vector<std::string> layers_read(const std::vector<MadeMap>& made, std::size_t first)
{
    std::vector<std::string> paths;
    for (std::size_t i = first; i < made.size(); ++i) {
        paths.push_back(made[i].imported.layer);
        if (!made[i].imported.attr_layer.empty())
            paths.push_back(made[i].imported.attr_layer);
    }
    return paths;
}

// The map's objects, templates and the project's defaults resolved, into
// the objects file; the cell list grown by their tiles.
void import_map_objects(const Request& request, const ImportOptions& options, TiledMap& map,
                        const std::string& map_name, const TilesetLoader& load, const std::vector<MadeMap>& made,
                        std::size_t first, std::vector<ListedCell>& cells, RunExtras& extras)
{
    const MadeMap& bgd = made[first];  // the map's first layer, where the objects lie
    resolve_templates(map, map_name, load);
    // The objects file names each template from its own folder, as a cell
    // list names tilesets, so that a map written beside it finds them.
    if (request.objects != "-" && map_name != "standard input")
        move_template_references(map.object_layers, map_name, request.objects);
    const ProjectApplied applied =
        extras.project ? apply_project(map, *extras.project, TW_MOST_PROPERTIES) : ProjectApplied::applied;
    if (applied == ProjectApplied::too_many_properties)
        refuse_map(FindingKind::objects_past_limits, "the objects have more than " +
                                                         std::to_string(TW_MOST_PROPERTIES) +
                                                         " properties with their classes' defaults, more than an "
                                                         "objects file holds");
    if (applied == ProjectApplied::too_much_text)
        refuse_map(FindingKind::objects_past_limits,
                   property_text_past_limit("the objects' properties, with their classes' defaults,"));
    ObjectsRequest objects;
    objects.layers = request.object_layers;
    objects.left = bgd.imported.left;
    objects.top = bgd.imported.top;
    objects.width = bgd.imported.width;
    objects.height = bgd.imported.height;
    objects.project = extras.project ? &*extras.project : nullptr;
    for (std::size_t at = first; at < made.size(); ++at)
        objects.numbered_from.push_back(made[at].imported.numbered_from);
    extras.objects = import_objects(map, objects, options, cells);
}

// The cell list that the map property tilewright_cell_list names (relative
// to the map), where no --cell-list is given: read, as --frozen reads one,
// into `options` and `own`; false where there is none. Throws TiledError
// where it cannot be read or is no list.
bool read_map_cell_list(const Request& request, const TiledMap& map, const std::string& map_file, FilesRead& read,
                        ImportOptions& options, std::vector<ListedCell>& own)
{
    const auto named = map.properties.find("tilewright_cell_list");
    if (!request.cell_list.empty() || named == map.properties.end() || named->second.empty())
        return false;
    const std::string list = name_beside(map_file == "-" ? std::string() : map_file, named->second);
    read.push_back(list);
    std::string bytes;
    std::string why;
    const WholeRead got = read_whole_file(list, bytes, kLargestTiledFile, true, &why);
    const std::string map_name = map_file == "-" ? std::string("standard input") : map_file;
    if (got == WholeRead::too_large)
        throw TiledError(map_name, 0,
                         "the map property tilewright_cell_list names " + list + ", " + larger_than_any("cell list"));
    if (got != WholeRead::read)
        throw TiledError(
            map_name, 0,
            with_reason("the map property tilewright_cell_list names " + list + ", which cannot be read", why));
    own = read_cell_list(bytes, list);
    options.lists_cells = true;
    options.frozen = true;
    options.list_of_the_map = true;
    options.known_cells = own;
    options.listed_files = listed_files_of(list, map_file, map);
    return true;
}

// The map `map_file` and what it names, each chosen layer imported, the
// cell list grown by what it adds; a status other than -1 after a
// message.
int import_map(const Request& request, const std::string& map_file, FilesRead& read, FilesRead& named,
               std::vector<ListedCell>& cells, std::vector<MadeMap>& made, RunExtras& extras)
{
    std::string bytes;
    std::string why;
    const WholeRead map_read = read_named(map_file, bytes, false, why);
    const std::string map_name = map_file == "-" ? std::string("standard input") : map_file;
    read.push_back(map_file);
    if (map_read != WholeRead::read)
        return unix_error(kStatusFailed, tiled_file_unread(map_name, map_read, why, "map"));
    const std::string base = map_file == "-" ? std::string() : map_file;
    const TilesetLoader load = [&base, &read](const std::string& source, std::string& tileset, std::string& why) {
        const std::string path = name_beside(base, source);
        read.push_back(path);
        const WholeRead got = read_named(path, tileset, true, why);
        if (got == WholeRead::too_large)
            throw TiledError(path, 0, larger_than_any("tileset or template"));
        return got == WholeRead::read;
    };
    try {
        TiledMap map = read_tiled_map(bytes, map_name, load);
        add_images_named(map, base, named);
        ImportOptions options = request.import;
        if (options.lists_cells)
            options.listed_files = listed_files_of(request.cell_list, map_file, map);
        options.known_cells = cells;
        // A list the map names numbers this map alone, and is only read.
        std::vector<ListedCell> own_cells;
        std::vector<ListedCell>& map_cells =
            read_map_cell_list(request, map, map_file, read, options, own_cells) ? own_cells : cells;
        const std::vector<std::string> layers = layers_chosen(request, map);
        if (made.size() + layers.size() > kLargestRunOutputs)
            return unix_error(kStatusFailed, "a run writes at most " + std::to_string(kLargestRunOutputs) +
                                                 " BGD files, and the layers read make more: import them in "
                                                 "several runs over one --cell-list");
        const std::size_t first = made.size();
        for (ImportedMap& imported : import_bgd_layers(map, layers, options)) {
            map_cells = imported.cells;
            const std::string output = output_of(request, map_file, imported, layers.size() > 1);
            made.push_back({map_file, output, std::move(imported)});
        }
        if (!request.objects.empty())
            import_map_objects(request, options, map, map_name, load, made, first, map_cells, extras);
        const UnkeptQuestion question{layers_read(made, first), !request.objects.empty(), request.object_layers};
        for (const Finding& finding : unkept_findings(map, question))
            extras.unkept.push_back({true, map_name, finding});
    } catch (const TiledError& error) {
        return tell_tiled_error(error, kStatusFailed);
    } catch (const MapRefused& refusal) {
        return tell_refusal(extras, map_name, refusal.finding);
    }
    return -1;
}

// Every cell index of each BGD file below the CEL file's NumC, and the cell
// sizes the same; a status other than -1 after a message.
int check_against_cells(const Request& request, const std::vector<MadeMap>& made, FilesRead& read, RunExtras& extras)
{
    if (request.cells.empty())
        return -1;
    read.push_back(request.cells);
    CelCells cells;
    if (!cel_cells(request.cells, cells))
        return unix_error(kStatusFailed, request.cells + ": is no CEL file that can be read");
    for (const MadeMap& one : made) {
        try {
            check_cell_indexes(one.imported, cells, request.cells);
        } catch (const MapRefused& refusal) {
            return tell_refusal(extras, one.map == "-" ? "standard input" : one.map, refusal.finding);
        }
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

// The cell list a run starts from: the file's, where it is there, else
// none; false after a message. A file that is no list is told in
// `not_a_list`, after the outputs are checked against the inputs: it may
// be an input named by mistake, which the refusal then names.
bool read_known_cells(const Request& request, std::vector<ListedCell>& cells, std::optional<TiledError>& not_a_list)
{
    if (request.cell_list.empty() || name_is_free(request.cell_list))
        return true;
    std::string bytes;
    if (!read_tiled_file(request.cell_list, "cell list", bytes))
        return false;
    try {
        cells = read_cell_list(bytes, request.cell_list);
    } catch (const TiledError& error) {
        not_a_list = error;
    }
    return true;
}

// The cell list's text; false after a message when a map from standard
// input holds a listed tileset, which the list could not name.
bool cell_list_text(const Request& request, const std::vector<ListedCell>& cells, std::string& text)
{
    for (const ListedCell& cell : cells)
        if (cell.tileset.empty()) {
            unix_error(kStatusFailed, "--cell-list names a tileset by the map that holds it, and a map from "
                                      "standard input has no name");
            return false;
        }
    try {
        text = write_cell_list(cells, request.cell_list);
    } catch (const TiledError& error) {
        tell_tiled_error(error, kStatusFailed);
        return false;
    }
    return true;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Every output is made and written before any is put in place: a failure
// of one leaves the others as they were. The cell list is written where
// the run added to it, or it was not there.
int write_outputs(const Request& request, const std::vector<MadeMap>& made, const std::vector<ListedCell>& cells,
                  bool list_grew, const FilesRead& read, const RunExtras& extras)
{
    const std::vector<std::string> inputs = named_inputs(read);
    std::string targets;
    for (const MadeMap& one : made)
        targets += (targets.empty() ? "" : " ") + one.output;
    std::vector<std::string> outputs;
    for (const MadeMap& one : made)
        outputs.push_back(one.output);
    if (!request.objects.empty() && request.objects != "-")
        outputs.push_back(request.objects);
    if (!request.depfile.empty())
        for (const std::string& output : outputs) {
            const std::string refusal = depfile_refusal(output, inputs);
            if (!refusal.empty())
                return unix_error(kStatusFailed, "--depfile " + request.depfile + ": " + refusal);
        }
    const std::string depfile = make_depfile(outputs, inputs);
    std::string cell_list;
    const bool writes_list = !request.cell_list.empty() && (list_grew || name_is_free(request.cell_list));
    if (writes_list && !cell_list_text(request, cells, cell_list))
        return kStatusFailed;
    // The list first: a run stopped between two renames leaves a list that
    // holds every cell of the BGD files in place.
    std::vector<OutputBytes> wanted;
    if (writes_list)
        wanted.push_back({request.cell_list, cell_list});
    for (const MadeMap& one : made)
        wanted.push_back({one.output, as_text(one.imported.bgd), one.output == "-"});
    if (!request.raw.empty())
        wanted.push_back({request.raw, as_text(made.front().imported.raw), request.raw == "-"});
    if (!request.objects.empty())
        wanted.push_back({request.objects, as_text(extras.objects), request.objects == "-"});
    if (!request.depfile.empty())
        wanted.push_back({request.depfile, depfile});
    // The folder is made as the CMake functions make it, once nothing
    // stands in the run's way.
    std::string why;
    if (!request.output_dir.empty() && !make_directories(request.output_dir, why))
        return unix_error(kStatusFailed, with_reason("cannot make the folder " + request.output_dir, why));
    OutputFailure failure;
    if (!write_outputs_together(wanted, failure))
        return unix_error(kStatusFailed, with_reason((failure.creating ? "cannot create " : "cannot write ") +
                                                         wanted[failure.index].name,
                                                     failure.reason));
    return kStatusDone;
}

// The project file, where one is named; false after a message.
bool read_project(const Request& request, FilesRead& read, RunExtras& extras)
{
    if (request.project.empty())
        return true;
    read.push_back(request.project);
    std::string bytes;
    if (!read_tiled_file(request.project, "project", bytes))
        return false;
    try {
        extras.project = read_tiled_project(bytes, request.project);
    } catch (const TiledError& error) {
        tell_tiled_error(error, kStatusFailed);
        return false;
    }
    return true;
}

// What the maps have that the outputs do not carry: warned of (in the
// report even with -q), or with --strict each refused; a status other than
// -1 after the refusals.
int tell_unkept(const Request& request, RunExtras& extras)
{
    for (ReportEntry entry : extras.unkept) {
        entry.warning = !request.strict;
        const std::string what = entry.map + ": " + entry.finding.message;
        if (request.strict)
            unix_error(kStatusRefused, what);
        else if (!request.quiet)
            unix_warning(what);
        if (!extras.reports)
            continue;
        if (request.strict || !request.quiet)
            extras.report.back() = entry;
        else
            extras.report.push_back(entry);
    }
    return request.strict && !extras.unkept.empty() ? kStatusRefused : -1;
}

// A run that may add to its cell list holds the list's lock from before it
// reads the list until its outputs are in place, so that runs of a parallel
// build over one list add to it in turn and none writes a BGD file from
// cells that another's list lacks; false after a message.
bool lock_cell_list(const Request& request, FileLock& lock)
{
    if (request.cell_list.empty() || request.import.frozen)
        return true;
    const std::string name = request.cell_list + ".lock";
    std::string why;
    if (lock.take(name, why))
        return true;
    unix_error(kStatusFailed, with_reason("cannot lock the cell list " + request.cell_list + " by " + name, why) +
                                  " (--frozen reads it without a lock)");
    return false;
}

int run_import(const Request& request, RunExtras& extras)
{
    FilesRead read;
    FilesRead named;
    std::vector<ListedCell> cells;
    std::optional<TiledError> not_a_list;
    FileLock lock;
    if (!lock_cell_list(request, lock))
        return kStatusFailed;
    if (!read_known_cells(request, cells, not_a_list) || !read_project(request, read, extras))
        return kStatusFailed;
    const std::size_t known = cells.size();
    std::vector<MadeMap> made;
    for (const std::string& map : request.maps)
        if (const int status = import_map(request, map, read, named, cells, made, extras); status >= 0)
            return status;
    if (!request.output.empty() && made.size() > 1)
        return unix_error(kStatusFailed, "-o names one BGD file, and the " + std::to_string(made.size()) +
                                             " layers read make one each: --output-dir DIR names them");
    if (const int status = check_against_cells(request, made, read, extras); status >= 0)
        return status;
    if (const int status = tell_unkept(request, extras); status >= 0)
        return status;
    FilesRead read_or_named = read;
    read_or_named.insert(read_or_named.end(), named.begin(), named.end());
    if (names_collide(request, made, read_or_named))
        return kStatusFailed;
    if (not_a_list)
        return tell_tiled_error(*not_a_list, kStatusFailed);
    if (const int written = write_outputs(request, made, cells, cells.size() != known, read, extras))
        return written;
    // Standard output that holds a file or the report takes no summary.
    const bool output_holds_file = request.raw == "-" || request.objects == "-" || extras.reports;
    for (const MadeMap& one : made)
        if (!request.quiet && one.output != "-" && !output_holds_file)
            std::printf("%s\n", summary(one.imported, one.output, request.raw).c_str());
    if (!request.quiet && !request.objects.empty() && !output_holds_file && made.front().output != "-") {
        const std::size_t count = tw_objects_count(extras.objects.data());
        std::printf("wrote %s: %zu %s\n", request.objects.c_str(), count, count == 1 ? "object" : "objects");
    }
    return kStatusDone;
}

// The run, and with --report every message it told, printed after it.
int run_request(const Request& request)
{
    RunExtras extras;
    extras.reports = !request.report.empty();
    if (!extras.reports)
        return run_import(request, extras);
    struct Watching {
        explicit Watching(RunExtras& extras)
        {
            watch_unix_messages([&extras](bool warning, const std::string& what) {
                extras.report.push_back({warning, "", {FindingKind::failed, what, {}, ""}});
            });
        }
        ~Watching() { watch_unix_messages(nullptr); }
        Watching(const Watching&) = delete;
        Watching& operator=(const Watching&) = delete;
    };
    int status = kStatusFailed;
    {
        const Watching watching(extras);
        status = run_import(request, extras);
    }
    std::fputs(report_json(extras.report, status).c_str(), stdout);
    return status;
}

constexpr UnixProgram<Request> kMapimport = {"mapimport", TILEWRIGHT_VERSION, parse, print_help, run_request};
}  // namespace

int run_mapimport(int argc, const char* const* argv) { return run_unix_program(kMapimport, argc, argv); }

std::vector<std::string> mapimport_option_words() { return unix_option_words(kOptions); }
