/*
 * Turns the command line into a Request, checks which options go together by tables of bit masks,
 * and hands the one input file to the export, check or listing that was asked for. Scanning
 * records both an option's value and its bit in `given`; the rules read the bits, and the later
 * steps read the values. After parsing, run_request refuses an output that would overwrite the
 * input, opens the file and looks at its first bytes, because objects files take a path of their
 * own. The status each path returns becomes the program's exit status.
 */
#include "dumptool/dump_driver.h"

#include "dumptool/c_array_export.h"
#include "dumptool/dump_reader.h"
#include "dumptool/json_printer.h"
#include "dumptool/objects_dump.h"
#include "dumptool/png_export.h"
#include "dumptool/rebuild_command.h"
#include "dumptool/source_printer.h"
#include "dumptool/strict_check.h"
#include "dumptool/text_printer.h"
#include "dumptool/tiled_export.h"
#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "tiled/tiled_project.h"
#include "tiledfiles/tiled_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Each value is also a bit position in an unsigned mask, so there is room for 32 options where
// that type has 32 bits. The order is free, as nothing stores the numbers.
enum class Action {
    help,
    version,
    json,
    source,
    tiled,
    png,
    c_array,
    check,
    description,
    count,
    cells,
    attr_zero,
    quiet,
    name,
    output,
    tileset,
    attr_tileset,
    flip_bits,
    cell_list,
    keep_tilesets,
    image,
    attr,
    project,
    objects
};

// For example, `help` is bit 1, `version` 2 and `json` 4. Being constexpr, it lets the rule tables
// below be built at compile time.
constexpr unsigned bit(Action action) { return 1u << static_cast<unsigned>(action); }

// Options that take effect only beside one of some others: the rule of each,
// as a table beside the options themselves.
struct GoesWith {
    // Both masks may hold several options, and one bit in common with `given` is enough for
    // either.
    unsigned options;       // any of these given...
    unsigned needs_one_of;  // ...needs one of these
    const char* message;
};
// The first broken rule is the one told, so an option comes before those that depend on it:
// --count --description without --check is told that --description needs --check.
constexpr GoesWith kGoesWith[] = {
    {bit(Action::description), bit(Action::check), "--description goes with --check"},
    {bit(Action::cells), bit(Action::check) | bit(Action::png) | bit(Action::tiled),
     "--cells goes with --check, --png or --tiled"},
    {bit(Action::image), bit(Action::png) | bit(Action::tiled), "--image goes with --png or --tiled"},
    {bit(Action::attr), bit(Action::png), "--attr goes with --png"},
    {bit(Action::attr_zero), bit(Action::check), "--attr-zero goes with --check"},
    {bit(Action::quiet), bit(Action::check), "-q goes with --check"},
    {bit(Action::count), bit(Action::description), "--count goes with --check --description"},
    {bit(Action::name), bit(Action::c_array), "--name goes with --c-array"},
    {bit(Action::output), bit(Action::source) | bit(Action::tiled) | bit(Action::png) | bit(Action::c_array),
     "-o is where --source writes, and --source was not given"},
    {bit(Action::tileset), bit(Action::tiled) | bit(Action::png), "--tileset goes with --tiled or --png"},
    {bit(Action::attr_tileset), bit(Action::tiled), "--attr-tileset goes with --tiled"},
    {bit(Action::flip_bits), bit(Action::tiled) | bit(Action::png), "--flip-bits goes with --tiled or --png"},
    {bit(Action::cell_list), bit(Action::tiled) | bit(Action::png), "--cell-list goes with --tiled or --png"},
    {bit(Action::keep_tilesets), bit(Action::tiled), "--keep-tilesets goes with --tiled"},
    {bit(Action::project), bit(Action::check), "--project goes with --check"},
    {bit(Action::objects), bit(Action::tiled) | bit(Action::png), "--objects goes with --tiled or --png"},
};

// Options that do not go together: the rule of each, first one first.
struct NotTogether {
    // Masks as in GoesWith, though each rule here holds a single bit on either side. The order of
    // the two does not matter to the test.
    unsigned one;
    unsigned other;
    const char* message;
};
constexpr NotTogether kNotTogether[] = {
    {bit(Action::tiled), bit(Action::source), "--tiled and --source do not go together"},
    {bit(Action::tiled), bit(Action::json), "--tiled and --json do not go together"},
    {bit(Action::source), bit(Action::json), "--source and --json do not go together"},
};
// ...and those that do not, checked once each option goes with its own.
constexpr NotTogether kNotTogetherAfterwards[] = {
    {bit(Action::description), bit(Action::cells), "--cells checks a BGD map, not a description"},
    {bit(Action::description), bit(Action::attr_zero), "--attr-zero checks a CEL or BGD file, not a description"},
    {bit(Action::cell_list), bit(Action::tileset),
     "--cell-list and --tileset do not go together: the list names the tilesets"},
    {bit(Action::keep_tilesets), bit(Action::tileset),
     "--keep-tilesets and --tileset do not go together: the numbered tilesets are made where no tileset is named"},
    {bit(Action::keep_tilesets), bit(Action::cell_list),
     "--keep-tilesets and --cell-list do not go together: the numbered tilesets are made where no tileset is named"},
    {bit(Action::tileset), bit(Action::cells),
     "--tileset and --cells do not go together: a picture is drawn from one of them"},
    {bit(Action::tileset), bit(Action::image),
     "--tileset and --image do not go together: a picture is drawn from one of them"},
    {bit(Action::cell_list), bit(Action::cells),
     "--cell-list and --cells do not go together: a picture is drawn from one of them"},
    {bit(Action::cell_list), bit(Action::image),
     "--cell-list and --image do not go together: a picture is drawn from one of them"},
};

// The first rule of `rules` that the options given break, or null.
template <std::size_t N> const char* broken_rule(const NotTogether (&rules)[N], unsigned given)
{
    // The order of the table picks the message when several rules are broken at once.
    for (const NotTogether& rule : rules)
        if ((given & rule.one) && (given & rule.other))
            return rule.message;
    return nullptr;
}

// One table for the scan, the help text and the list of option words. An option with a name in the
// fourth column takes a value, and take_option uses `value` for just those; the two must be
// changed together, or a null pointer would be assigned to a string.
constexpr UnixOption<Action> kOptions[] = {
    {"-h", "--help", Action::help, nullptr, "print this help and end"},
    {nullptr, "--version", Action::version, nullptr, "print the version and end"},
    {nullptr, "--json", Action::json, nullptr, "print the listing as JSON"},
    {nullptr, "--source", Action::source, nullptr,
     "write the source that rebuilds FILE and print the tilegen or mapgen command that does it"},
    {nullptr, "--tiled", Action::tiled, nullptr,
     "write a BGD file as a Tiled map (OUT ends in .tmx, or .tmj or .json) that mapimport brings back"},
    {nullptr, "--png", Action::png, nullptr,
     "draw a BGD file as a PNG picture (from the tileset's image, the cells' places in --image, or each cell index "
     "numbered in its colour), or a CEL file's cells over their image"},
    {nullptr, "--c-array", Action::c_array, nullptr,
     "write a consistent file as a C header that embeds its bytes (OUT.h)"},
    {nullptr, "--name", Action::name, "NAME", "--c-array: the C name (default: from FILE's name)"},
    {nullptr, "--check", Action::check, nullptr,
     "report, one a line, what a build should not take: FILE's findings, or with --description or --cells more"},
    {nullptr, "--description", Action::description, nullptr,
     "--check: FILE is a cell description text, checked as tilegen reads it"},
    {nullptr, "--count", Action::count, "N", "--check --description: the cells tilegen builds (default: the lines)"},
    {nullptr, "--cells", Action::cells, "CEL",
     "--check: every cell of the BGD map FILE lies within the CEL file; --png: draw each cell from its u, v in "
     "--image; --tiled: the map's tileset is the cells cut from --image (OUT-art.tsx and .png)"},
    {nullptr, "--image", Action::image, "PNG",
     "--png, --tiled: the image the cells cut, of --cells or of the CEL file FILE (drawn with its cells outlined)"},
    {nullptr, "--attr", Action::attr, nullptr, "--png: lay each ATTR value over its position, tinted and numbered"},
    {nullptr, "--attr-zero", Action::attr_zero, nullptr,
     "--check: every ATTR entry is 0 (for a build that needs no ATTR data)"},
    {"-q", "--quiet", Action::quiet, nullptr, "--check: print nothing when there is no finding"},
    {"-o", "--output", Action::output, "OUT",
     "where --source writes (default -, standard output); needed by the others"},
    {nullptr, "--tileset", Action::tileset, "TSX",
     "--tiled, --png: the Tiled tileset of the cells, or for --png a map's first one (--tiled without it writes "
     "OUT-cells.tsx and .png)"},
    {nullptr, "--attr-tileset", Action::attr_tileset, "TSX",
     "--tiled: the tileset of the ATTR entries (needed when one is not zero)"},
    {nullptr, "--cell-list", Action::cell_list, "LIST",
     "--tiled, --png: mapimport's cell list, whose tilesets hold each cell's original tile (in place of --tileset)"},
    {nullptr, "--keep-tilesets", Action::keep_tilesets, "STEM",
     "--tiled: the numbered tilesets are STEM-cells.tsx and .png (and STEM-attr.tsx), each kept as it is where a "
     "file or link has its name"},
    {nullptr, "--flip-bits", Action::flip_bits, "H,V,D",
     "--tiled, --png: these bits (0 to 15) of each ATTR entry are its tile's flips, as mapimport keeps them"},
    {nullptr, "--objects", Action::objects, "FILE",
     "--tiled: the objects file whose objects the map gets as object layers (mapimport --objects brings them "
     "back); --png: whose objects are drawn over the map (outlines, and each id on a label)"},
    {nullptr, "--project", Action::project, "FILE",
     "--check: the Tiled project whose classes each object of an objects file must be of"},
};

// The options as given, with the parsed forms of --count and --flip-bits beside their text. An
// empty string can mean that an option is absent or that its value was empty; `given` tells the
// two apart.
struct Request {
    bool help = false;
    bool version = false;
    bool json = false;
    bool source = false;
    bool tiled = false;
    bool png = false;
    bool c_array = false;
    bool check = false;
    bool description = false;
    std::string count;
    unsigned cells_counted = 0;  // --count, parsed; 0: the lines
    std::string cells;
    bool attr_zero = false;
    bool quiet = false;
    std::string name;
    std::string tileset;
    std::string attr_tileset;
    std::string flip_bits_text;
    FlipBits flip_bits;  // parsed once, with the other options
    std::string cell_list;
    std::string keep_tilesets;
    std::string image;
    bool attr = false;
    std::string project;
    std::string objects;
    // The default stands for standard output, so this string cannot show whether -o was given; the
    // bit in `given` does.
    std::string output = "-";
    std::string file;
    // Counts the words that are not options, so that none and several can be told apart; `file`
    // keeps just the last of them.
    int files = 0;
    unsigned given = 0;  // bit(action) for each option given
};

void print_help()
{
    std::printf("Usage: tiledump [--json] [--] FILE\n"
                "       tiledump --source [-o OUT] [--] FILE\n"
                "       tiledump --tiled -o OUT [--tileset TSX | --cell-list LIST | --cells CEL --image PNG]\n"
                "                [--keep-tilesets STEM]\n"
                "                [--attr-tileset TSX] [--flip-bits H,V,D] [--objects FILE] [--] FILE.bgd\n"
                "       tiledump --png -o OUT.png [--tileset TSX | --cell-list LIST | --cells CEL --image PNG]\n"
                "                [--flip-bits H,V,D] [--attr] [--objects FILE] [--] FILE.bgd\n"
                "       tiledump --png -o OUT.png --image PNG [--] FILE.cel\n"
                "       tiledump --c-array -o OUT.h [--name NAME] [--] FILE\n"
                "       tiledump --check [-q] [--cells CEL] [--attr-zero] [--] FILE\n"
                "       tiledump --check [-q] --description [--count N] [--] FILE.txt\n"
                "       tiledump [--json | --check [-q] [--project FILE]] [--] OBJECTS\n"
                "Lists a CEL, BGD or objects file, or writes the source that rebuilds it. FILE - is\n"
                "standard input; -- ends the options.\n\nOptions:\n");
    print_unix_options(kOptions, 24);
    std::printf("\nExit status: 0 for a consistent file, 1 for an inconsistent one (or one\n"
                "that cannot be rebuilt), 2 for bad usage or a file that cannot be read.\n");
}

// An unreadable file: the status and its message.
int report_unreadable(const Request& request, const DumpOutcome& outcome)
{
    return unix_error(static_cast<int>(DumpStatus::unreadable), request.file + " " + outcome.problem);
}

void take_option(Action action, const char* value, Request& request)
{
    // An option given twice sets the same bit again, and its later value replaces the earlier one.
    request.given |= bit(action);
    switch (action) {
    case Action::help: request.help = true; break;
    case Action::version: request.version = true; break;
    case Action::json: request.json = true; break;
    case Action::source: request.source = true; break;
    case Action::tiled: request.tiled = true; break;
    case Action::png: request.png = true; break;
    case Action::c_array: request.c_array = true; break;
    case Action::check: request.check = true; break;
    case Action::description: request.description = true; break;
    case Action::count: request.count = value; break;
    case Action::cells: request.cells = value; break;
    case Action::attr_zero: request.attr_zero = true; break;
    case Action::quiet: request.quiet = true; break;
    case Action::name: request.name = value; break;
    case Action::tileset: request.tileset = value; break;
    case Action::attr_tileset: request.attr_tileset = value; break;
    case Action::flip_bits: request.flip_bits_text = value; break;
    case Action::cell_list: request.cell_list = value; break;
    case Action::keep_tilesets: request.keep_tilesets = value; break;
    case Action::image: request.image = value; break;
    case Action::attr: request.attr = true; break;
    case Action::project: request.project = value; break;
    case Action::objects: request.objects = value; break;
    case Action::output: request.output = value; break;
    }
}

// A count of cells as tilegen's -nc takes it, 1 to 65535; 0 for anything else.
unsigned count_of(const std::string& text)
{
    // Five digits at most make 99999, which an unsigned long holds, so stoul below cannot throw.
    // The length is tested on the text as typed: "00012" gives 12, but "000012" gives 0.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long count = std::stoul(text);
    // 65535 passes and 65536 becomes 0. A count of "0" also gives 0, so the caller needs only one
    // test to refuse them all.
    return count <= 65535 ? static_cast<unsigned>(count) : 0;
}

// False after telling what is wrong.
bool parse(int argc, const char* const* argv, Request& request)
{
    // The scan only records. The rules wait until all words are in, so options may come in any
    // order and on either side of FILE.
    const bool scanned = scan_unix_words(
        kOptions, argc, argv, [&](Action action, const char* value) { take_option(action, value, request); },
        [&](const char* word) {
            request.file = word;
            ++request.files;
        });
    if (!scanned)
        return false;
    // Ahead of every rule, so that --help and --version work without a FILE and beside options
    // that would otherwise be refused.
    if (request.help || request.version)
        return true;
    if (request.files != 1) {
        return unix_usage_error(request.files == 0 ? "no FILE given" : "one FILE at a time");
    }
    // Before the count of outputs below, which would catch these pairs too but with a more general
    // message.
    if (const char* broken = broken_rule(kNotTogether, request.given))
        return unix_usage_error(broken);
    // The flags add up as whole numbers: --png with --check gives 2 and is refused. None at all
    // gives 0, which is the plain listing.
    if (request.check + request.c_array + request.tiled + request.png + request.source + request.json > 1) {
        return unix_usage_error("--source, --json, --tiled, --png, --c-array and --check go one at a time");
    }
    // An option is refused when its bit is set and none of its partners' bits is: --attr with
    // --tiled fails, as its only partner is --png.
    for (const GoesWith& rule : kGoesWith)
        if ((request.given & rule.options) && !(request.given & rule.needs_one_of))
            return unix_usage_error(rule.message);
    // Each option has a fitting partner by now, so a clash told here is between options that would
    // each be right alone.
    if (const char* broken = broken_rule(kNotTogetherAfterwards, request.given))
        return unix_usage_error(broken);
    // An image is asked for only with an output that draws: --check --cells compares a map with a
    // CEL file and cuts nothing.
    if ((request.png || request.tiled) && (request.given & bit(Action::cells)) &&
        !(request.given & bit(Action::image))) {
        return unix_usage_error(std::string(request.png ? "--png" : "--tiled") +
                                " --cells needs --image PNG, the image the cells cut");
    }
    // --png is left out because --image alone is right there when FILE is a CEL file, whose own
    // cells do the cutting.
    if (request.tiled && (request.given & bit(Action::image)) && !(request.given & bit(Action::cells)))
        return unix_usage_error("--tiled --image needs --cells CEL, whose cells it cuts");
    // parse fills `request.flip_bits` only when the option was given; otherwise it stays as
    // constructed.
    if ((request.given & bit(Action::flip_bits)) && !FlipBits::parse(request.flip_bits_text, request.flip_bits)) {
        return unix_usage_error(flip_bits_misused(request.flip_bits_text));
    }
    // `cells_counted` stays 0 without --count, and the check then takes the number from the lines.
    // A 0 from a given --count is therefore refused here and never gets that meaning.
    if (request.given & bit(Action::count))
        request.cells_counted = count_of(request.count);
    if ((request.given & bit(Action::count)) && request.cells_counted == 0)
        return unix_usage_error("--count takes a number of cells from 1 to 65535, not " + request.count);
    // Tests the bit and not the string, which is "-" by default. An explicit "-o -" passes this
    // test.
    if ((request.c_array || request.png || request.tiled) && !(request.given & bit(Action::output))) {
        return unix_usage_error(std::string(request.c_array ? "--c-array"
                                            : request.png   ? "--png"
                                                            : "--tiled") +
                                " needs -o OUT");
    }
    // An empty --name is tested as well, since the bit is set; without the option the name is left
    // empty for the exporter to derive.
    if (request.c_array && (request.given & bit(Action::name)) && !is_usable_c_name(request.name)) {
        return unix_usage_error("--name " + in_quotes(request.name) +
                                " is not a name for C and C++: letters, digits and _, not a digit first, no keyword, "
                                "no __ and no _ before a capital");
    }
    return true;
}

bool is_standard_stream(const std::string& name) { return name == "-"; }

// The names the printed command uses: a stream has no name to give tilegen
// or mapgen (which take "-" as a file name), so a placeholder stands for it.
struct CommandNames {
    std::string source;
    std::string file;
    std::string note;  // what the placeholders stand for, or empty
};

// Starts from the real names and replaces just those that are streams. With a CEL file both read
// from and written to a stream, the command uses source.txt and rebuilt.cel, and the note explains
// both.
CommandNames command_names(const Request& request, DumpFormat format)
{
    CommandNames names{request.output, request.file, ""};
    const bool cel = format == DumpFormat::cel;
    if (is_standard_stream(request.output)) {
        names.source = cel ? "source.txt" : "source.raw";
        names.note = "save the source from standard output as " + names.source + " to run it";
    }
    if (is_standard_stream(request.file)) {
        names.file = cel ? "rebuilt.cel" : "rebuilt.bgd";
        // Added to the first note after a semicolon, or standing alone when only the input is a
        // stream.
        names.note += std::string(names.note.empty() ? "" : "; ") + "it writes " + names.file +
                      ", as the file came from standard input";
    }
    return names;
}

// Writes the source only once the whole file has been read and found to
// round-trip: a refused file leaves no source at all.
int write_source(const Request& request, ByteSource& input)
{
    // With no stream behind it, the printer's text stays in memory until every test below has
    // passed.
    TextOut kept(nullptr);
    const std::unique_ptr<DumpPrinter> printer = make_source_printer(kept);
    const DumpOutcome outcome = read_dump(input, *printer);
    if (outcome.status == DumpStatus::unreadable)
        return report_unreadable(request, outcome);
    // Takes the first finding as the reason, so an inconsistent outcome must come with at least
    // one.
    if (outcome.status == DumpStatus::inconsistent) {
        return unix_error(static_cast<int>(DumpStatus::inconsistent),
                          request.file + " cannot be rebuilt: " + outcome.findings.front());
    }
    // The tools write every ATTR entry as 0: a source would lose the rest.
    if (outcome.nonzero_attr_entries != 0) {
        return unix_error(static_cast<int>(DumpStatus::inconsistent),
                          request.file + " cannot be rebuilt: " + std::to_string(outcome.nonzero_attr_entries) +
                              " ATTR entries not zero, the first is " + outcome.first_nonzero_attr +
                              ", and the tools write them as 0");
    }
    // The source goes out before the command is told, so a failed write leaves no command for a
    // source that is not there.
    if (const int status = write_output_text(request.output, kept.text(), is_standard_stream(request.output)))
        return status;
    const CommandNames names = command_names(request, outcome.header.format);
    // Beside a source on standard output, on standard error.
    std::FILE* told = is_standard_stream(request.output) ? stderr : stdout;
    // Uses the names from command_names, not those of the request, and the format and fields found
    // in the header.
    std::fprintf(told, "%s\n",
                 rebuild_command(outcome.header, names.source, names.file, platform_command_shell()).c_str());
    if (!names.note.empty())
        unix_error(kStatusDone, names.note);
    return 0;
}

int list(const Request& request, ByteSource& input)
{
    // The listing is buffered in 64 KiB blocks already: each goes out in
    // one write, not cut at the C library's buffer (nothing is printed yet).
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    TextOut out(stdout);
    const std::unique_ptr<DumpPrinter> printer =
        request.json ? make_json_printer(request.file, out) : make_text_printer(request.file, out);
    // The printer writes while the file is read, so unlike write_source this can put out part of a
    // listing before a fault is known.
    const DumpOutcome outcome = read_dump(input, *printer);
    // Before the message, so that the buffered part of the listing comes out ahead of the error.
    out.flush();
    if (outcome.status == DumpStatus::unreadable)
        return report_unreadable(request, outcome);
    // The enumerators' values serve as exit statuses, so renumbering DumpStatus would change what
    // callers of the program see.
    return static_cast<int>(outcome.status);
}

// The class names a project holds; false after a message.
bool project_classes(const std::string& name, std::vector<std::string>& classes)
{
    std::string bytes;
    if (!read_tiled_file(name, "project", bytes))
        return false;
    // Reading the project reports faults by throwing. They are caught here, so the caller has only
    // the returned false to handle.
    try {
        for (const auto& [class_name, type] : read_tiled_project(bytes, name).classes)
            classes.push_back(class_name);
    } catch (const TiledError& error) {
        tell_tiled_error(error, kStatusFailed);
        return false;
    }
    return true;
}

// An objects file: listed, as JSON, or checked; the other outputs are of
// CEL and BGD files.
int run_objects(const Request& request, ByteSource& input)
{
    // Refused this late because the kind of file is known only from its bytes. --attr and
    // --flip-bits need no test of their own, as parse lets them through only beside --png or
    // --tiled.
    if (request.source || request.tiled || request.png || request.description || !request.cells.empty() ||
        request.attr_zero)
        return unix_error(kStatusFailed, request.file + " is an objects file: it is listed, written as --json or "
                                                        "--c-array, or checked with --check");
    std::string bytes;
    if (!read_objects_input(input, request.file, bytes))
        return kStatusFailed;
    // Everything below relies on this check, the count taken straight from the bytes included; an
    // empty text means that there is no problem.
    const std::string problem = objects_problem(bytes);
    if (!problem.empty())
        return unix_error(kStatusRefused, request.file + " " + problem);
    if (request.c_array)
        return export_objects_c_array(CArrayRequest{request.file, request.output, request.name}, bytes);
    // The listing and the JSON form share this way out, and neither looks for findings.
    if (!request.check) {
        print_objects(request.file, bytes, request.json);
        return kStatusDone;
    }
    // A project that cannot be read ends the run before anything is checked or printed.
    std::vector<std::string> classes;
    if (!request.project.empty() && !project_classes(request.project, classes))
        return kStatusFailed;
    // Null stands for no project at all, which is not the same as a project that holds no classes
    // and gives an empty list.
    const std::vector<std::string> findings = objects_findings(bytes, request.project.empty() ? nullptr : &classes);
    // -q silences only a check without findings; when there are some, the closing line is printed
    // as well.
    if (request.quiet && findings.empty())
        return kStatusDone;
    // Nothing is put between the file name and the finding, so the finding's own text has to start
    // with its separator.
    for (const std::string& finding : findings)
        std::printf("%s%s\n", request.file.c_str(), finding.c_str());
    const std::size_t count = tw_objects_count(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::printf("%s: objects file of %zu %s, %s\n", request.file.c_str(), count, count == 1 ? "object" : "objects",
                findings.empty()
                    ? "no finding"
                    : (std::to_string(findings.size()) + (findings.size() == 1 ? " finding" : " findings")).c_str());
    // The status follows the findings and not the printing, so it is the same with and without -q.
    return findings.empty() ? kStatusDone : kStatusRefused;
}

int run_request(const Request& request)
{
    // Creating the output would empty the input before it is read.
    if (request.source || request.tiled || request.png || request.c_array) {
        // The words are only for the refusal message. The order does not matter, as parse lets one
        // of the four through.
        const char* made = request.source  ? "the source"
                           : request.tiled ? "the map"
                           : request.png   ? "the picture"
                                           : "the C array";
        const std::string refusal = output_over_input({{request.output, made}}, {request.file});
        if (!refusal.empty())
            return unix_error(kStatusFailed, refusal);
    }
    InputFile input;
    if (is_standard_stream(request.file))
        input.use_standard_input();
    else if (!input.open(request.file)) {
        return unix_error(kStatusFailed, with_reason("cannot open " + request.file, input.failure_reason()));
    }
    // `source` and `input` live until this function returns, and each path below is done with the
    // bytes by then.
    FileSource source;
    start_file_source(source, input);
    // The bytes decide, not the file's name. With --description the file is taken as text whatever
    // it starts with, and never goes this way.
    if (!request.description && starts_objects_file(source.bytes))
        return run_objects(request, source.bytes);
    // By now the file is no objects file, or it is being read as a description, and a project has
    // no use with either.
    if (!request.project.empty())
        return unix_error(kStatusFailed, "--project checks an objects file, and " + request.file + " is none");
    if (request.c_array)
        return export_c_array(CArrayRequest{request.file, request.output, request.name}, source.bytes);
    // A `cells_counted` of 0 is handed on as "take the lines". The other fields keep their
    // defaults where an option was not given.
    if (request.check)
        return run_check(CheckRequest{request.file, request.description, request.cells_counted, request.cells,
                                      request.attr_zero, request.quiet},
                         source.bytes);
    // The fields are filled by position here and in the requests around it, and many are strings
    // side by side: two in the wrong order would still compile.
    if (request.png)
        return export_png(PngRequest{request.file, request.output, request.tileset, request.cell_list, request.cells,
                                     request.image, request.attr, request.flip_bits, request.objects},
                          source.bytes);
    if (request.tiled)
        return export_tiled(TiledRequest{request.file, request.output, request.tileset, request.attr_tileset,
                                         request.cell_list, request.keep_tilesets, request.flip_bits, request.cells,
                                         request.image, request.objects},
                            source.bytes);
    // What remains is --source, or a listing as text or JSON; `list` chooses between those two
    // itself.
    return request.source ? write_source(request, source.bytes) : list(request, source.bytes);
}

// `parse` comes first and fills the Request that run_request then takes as const, so whatever has
// to be derived from the options belongs in `parse`.
constexpr UnixProgram<Request> kTiledump = {"tiledump", TILEWRIGHT_VERSION, parse, print_help, run_request};
}  // namespace

int run_tiledump(int argc, const char* const* argv) { return run_unix_program(kTiledump, argc, argv); }

// Taken from the same table as the scan and the help, so a new option shows up here without
// further work.
std::vector<std::string> tiledump_option_words() { return unix_option_words(kOptions); }
