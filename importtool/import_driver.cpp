// mapimport's options, files and messages around the core.
#include "importtool/import_driver.h"

#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/unix_program.h"
#include "importtool/bgd_import.h"
#include "tiled/map_reader.h"
#include "tilewright/tilewright.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int kStatusWritten = 0;
constexpr int kStatusRefused = 1;
constexpr int kStatusUsage = 2;

enum class Action { help, version, output, layer, attr_layer, attr_property, atl, cells, raw, quiet };

constexpr UnixOption<Action> kOptions[] = {
    {"-h", "--help", Action::help, nullptr, "print this help and end"},
    {nullptr, "--version", Action::version, nullptr, "print the version and end"},
    {"-o", "--output", Action::output, "FILE", "the BGD file (default: MAP with the extension .bgd)"},
    {"-l", "--layer", Action::layer, "NAME", "the tile layer of the cells (default: the first one)"},
    {nullptr, "--attr-layer", Action::attr_layer, "NAME", "a tile layer whose local tile ids are the ATTR entries"},
    {nullptr, "--attr-property", Action::attr_property, "NAME", "an integer tile property that is the ATTR entry"},
    {nullptr, "--atl", Action::atl, "8|16", "the width of an ATTR entry in bits (default 8)"},
    {nullptr, "--cells", Action::cells, "FILE", "a CEL file: every cell index must be below its NumC"},
    {nullptr, "--raw", Action::raw, "FILE", "also write the raw map array that mapgen reads"},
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

bool usage_error(const std::string& what) { return unix_usage_error("mapimport", what); }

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
    case Action::cells: request.cells = value; break;
    case Action::raw: request.raw = value; break;
    }
}

// The words in order, then what they say together; false after telling what is wrong.
bool parse(int argc, const char* const* argv, Request& request)
{
    const bool scanned = scan_unix_words(
        "mapimport", kOptions, argc, argv,
        [&](Action action, const char* value) { take_option(action, value, request); },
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
    if (request.map == "-" && request.output.empty())
        return usage_error("a map from standard input needs -o FILE");
    return true;
}

// MAP with its extension replaced by .bgd.
std::string default_output(const std::string& map)
{
    std::size_t name_start = map.find_last_of("/\\");
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    const std::size_t dot = map.rfind('.');
    return (dot == std::string::npos || dot <= name_start ? map : map.substr(0, dot)) + ".bgd";
}

std::string directory_of(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool read_named(const std::string& name, std::string& bytes)
{
    InputFile file;
    if (name == "-")
        file.use_standard_input();
    else if (!file.open(name))
        return false;
    return read_rest(file, bytes);
}

int report(const std::string& file, long line, const std::string& what, int status)
{
    if (line > 0)
        std::fprintf(stderr, "mapimport: %s:%ld: %s\n", file.c_str(), line, what.c_str());
    else
        std::fprintf(stderr, "mapimport: %s: %s\n", file.c_str(), what.c_str());
    return status;
}

// NumC of a CEL file; false when it is no CEL file.
bool cel_cell_count(const std::string& name, unsigned& count)
{
    std::string bytes;
    if (!read_named(name, bytes) || bytes.size() < TW_HEADER_SIZE || static_cast<unsigned char>(bytes[0]) != TW_CEL_ID)
        return false;
    count = tw_cel_count(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return true;
}

bool write_file(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    OutputFile out;
    if (!out.create(name))
        return false;
    out.write(bytes.data(), bytes.size());
    return out.commit();
}

// Any output that is an input, or the two outputs one file: refused first.
bool names_collide(const Request& request, const std::string& output)
{
    const std::string inputs[] = {request.map, request.cells};
    for (const std::string& out : {output, request.raw}) {
        if (out.empty())
            continue;
        for (const std::string& in : inputs)
            if (!in.empty() && in != "-" && same_existing_file(in, out)) {
                std::fprintf(stderr, "mapimport: %s is %s itself: it would be replaced\n", out.c_str(), in.c_str());
                return true;
            }
    }
    if (!request.raw.empty() && (request.raw == output || same_existing_file(request.raw, output))) {
        std::fprintf(stderr, "mapimport: --raw and -o name the same file %s\n", output.c_str());
        return true;
    }
    return false;
}

std::string summary(const ImportedMap& imported, const std::string& output, const std::string& raw)
{
    std::string text = "wrote " + output + ": " + std::to_string(imported.width) + " x " +
                       std::to_string(imported.height) + " positions of " + std::to_string(imported.cell_width) +
                       " x " + std::to_string(imported.cell_height) + " cells from layer \"" + imported.layer + "\", " +
                       std::to_string(imported.blanks) + " blank, " +
                       (imported.att ? std::string("ATTR entries of ") + (imported.wide_attr ? "16" : "8") + " bits"
                                     : std::string("no ATTR block"));
    return raw.empty() ? text : text + "; and the map array " + raw;
}

int run_request(const Request& request)
{
    const std::string output = request.output.empty() ? default_output(request.map) : request.output;
    if (names_collide(request, output))
        return kStatusUsage;
    std::string bytes;
    if (!read_named(request.map, bytes))
        return report(request.map, 0, "cannot be read", kStatusUsage);
    const std::string map_name = request.map == "-" ? std::string("standard input") : request.map;
    const std::string base = request.map == "-" ? std::string() : directory_of(request.map);
    const TilesetLoader load = [&base](const std::string& source, std::string& tileset) {
        const bool absolute =
            !source.empty() && (source[0] == '/' || source[0] == '\\' || (source.size() > 1 && source[1] == ':'));
        return read_named(absolute ? source : base + source, tileset);
    };
    ImportedMap imported;
    try {
        imported = import_bgd(read_tiled_map(bytes, map_name, load), request.import);
        if (!request.cells.empty()) {
            unsigned count = 0;
            if (!cel_cell_count(request.cells, count))
                return report(request.cells, 0, "is no CEL file that can be read", kStatusUsage);
            check_cell_indexes(imported, count, request.cells);
        }
    } catch (const TiledError& error) {
        return report(error.file, error.line, error.what(), kStatusUsage);
    } catch (const MapRefused& refusal) {
        return report(map_name, 0, refusal.what(), kStatusRefused);
    }
    if (!write_file(output, imported.bgd))
        return report(output, 0, "cannot be written", kStatusUsage);
    if (!request.raw.empty() && !write_file(request.raw, imported.raw))
        return report(request.raw, 0, "cannot be written", kStatusUsage);
    if (!request.quiet)
        std::printf("%s\n", summary(imported, output, request.raw).c_str());
    return kStatusWritten;
}

int run_parsed(const Request& request)
{
    if (request.help) {
        print_help();
        return 0;
    }
    if (request.version) {
        std::printf("mapimport (Tilewright) %s\n", TILEWRIGHT_VERSION);
        return 0;
    }
    return run_request(request);
}

int run_mapimport_unguarded(int argc, const char* const* argv)
{
    Request request;
    if (!parse(argc, argv, request))
        return kStatusUsage;
    return run_parsed(request);
}
}  // namespace

int run_mapimport(int argc, const char* const* argv)
{
    return run_guarded("mapimport", run_mapimport_unguarded, argc, argv);
}
