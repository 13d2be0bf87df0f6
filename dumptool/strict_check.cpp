// The input read whole (descriptions and maps are small), checked, and each
// finding told.
#include "dumptool/strict_check.h"

#include "dumptool/description_check.h"
#include "dumptool/dump_reader.h"
#include "dumptool/picture_files.h"
#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "tilewright/tilewright.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {
// More than tilegen ever reads: 65,535 pieces of 99 bytes, a CR before each.
constexpr std::size_t kLargestText = std::size_t{64} << 20;
// The limit is on lines printed; the summary still counts every finding.
constexpr std::size_t kFindingsTold = 100;  // then how many more

// Hands back the status of unix_error, so a caller can report and leave in one return statement.
int fail(const std::string& what) { return unix_error(kStatusFailed, what); }

// Each finding after the file's name (":LINE: WHAT" or ": WHAT"), at most
// kFindingsTold of them, then the summary; the status.
int tell(const CheckRequest& request, const std::vector<std::string>& findings, const std::string& summary)
{
    const std::string& file = request.file;
    if (request.quiet && findings.empty())
        return 0;
    // With 130 findings, 100 are printed and the next line says 30 more; with exactly 100 that
    // line is left out.
    for (std::size_t i = 0; i < findings.size() && i < kFindingsTold; ++i)
        std::printf("%s%s\n", file.c_str(), findings[i].c_str());
    if (findings.size() > kFindingsTold)
        std::printf("%s: and %zu findings more\n", file.c_str(), findings.size() - kFindingsTold);
    std::printf("%s: %s, %s\n", file.c_str(), summary.c_str(),
                findings.empty()
                    ? "no finding"
                    : (std::to_string(findings.size()) + (findings.size() == 1 ? " finding" : " findings")).c_str());
    // The status depends on the findings alone, not on how many were printed or on quiet.
    return findings.empty() ? 0 : kStatusRefused;
}

int check_description_text(const CheckRequest& request, ByteSource& input)
{
    std::string text;
    // A false result covers both a read error and a text over the limit; input.failed tells which
    // message fits.
    if (!read_whole_input(input, kLargestText, text))
        return fail(request.file +
                    (input.failed ? " failed while being read" : " is larger than any cell description"));
    // A count of 0 in the request means that the text's own line count is used, for the check and
    // for the summary.
    const unsigned cells = request.cells != 0 ? request.cells : description_line_count(text);
    std::vector<std::string> findings;
    for (const DescriptionFinding& finding : check_description(text, cells))
        findings.push_back((finding.line != 0 ? ":" + std::to_string(finding.line) : std::string()) + ": " +
                           finding.what);
    return tell(request, findings, std::to_string(cells) + (cells == 1 ? " cell" : " cells"));
}

// Every position of the map whose cell the CEL file does not hold.
void add_cells_past(const std::string& bgd, const std::string& cel, const std::string& cel_name,
                    std::vector<std::string>& findings)
{
    const auto* map = reinterpret_cast<const std::uint8_t*>(bgd.data());
    const auto* cells = reinterpret_cast<const std::uint8_t*>(cel.data());
    // One call settles the good case; the map is walked position by position only when it fails,
    // to name the places.
    if (tw_bgd_check_cells(map, bgd.size(), cells, cel.size(), nullptr, nullptr))
        return;
    const unsigned count = tw_cel_count(cells);
    for (unsigned y = 0; y < tw_bgd_height(map); ++y)
        for (unsigned x = 0; x < tw_bgd_width(map); ++x) {
            unsigned entry = 0;
            // Blanks are skipped before the comparison, since they refer to no cell. Indices start
            // at 0, so with 64 cells 63 passes and 64 is a finding. An index used at several
            // positions is told at each of them.
            if (tw_bgd_entry(map, bgd.size(), x, y, &entry) && !tw_bgd_is_blank(entry) && entry >= count)
                findings.push_back(": (" + std::to_string(x) + ", " + std::to_string(y) + "): the cell index " +
                                   std::to_string(entry) + " is not one of the " + std::to_string(count) +
                                   " cells of " + cel_name);
        }
}

// The cell size both headers give, which the game draws the map with.
void add_other_cell_size(const std::string& bgd, const std::string& cel, const std::string& cel_name,
                         std::vector<std::string>& findings)
{
    const auto* map = reinterpret_cast<const std::uint8_t*>(bgd.data());
    const auto* cells = reinterpret_cast<const std::uint8_t*>(cel.data());
    // A difference in width, in height or in both makes one finding, which gives both sizes in
    // full.
    if (tw_bgd_cell_width(map) != tw_cel_cell_width(cells) || tw_bgd_cell_height(map) != tw_cel_cell_height(cells))
        findings.push_back(": cells of " + std::to_string(tw_bgd_cell_width(map)) + " x " +
                           std::to_string(tw_bgd_cell_height(map)) + " pixels, where those of " + cel_name + " are " +
                           std::to_string(tw_cel_cell_width(cells)) + " x " +
                           std::to_string(tw_cel_cell_height(cells)));
}

// Collects findings from three sources in order: the dump reader, the ATTR option and the
// comparison with a CEL file. They are printed only at the end, so a failure on the way returns
// without telling those already gathered.
int check_file(const CheckRequest& request, ByteSource& input)
{
    std::string bytes;
    if (!read_whole_input(input, kLargestDumpFile, bytes))
        return fail(request.file + (input.failed ? " failed while being read" : " is larger than any CEL or BGD file"));
    // The reader wants a printer, but only its outcome is used here.
    SilentPrinter silent;
    // The source is made over the memory of bytes, which must stay unchanged while it is read; the
    // same bytes serve the cell checks below.
    ByteSource held = memory_source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const DumpOutcome outcome = read_dump(held, silent);
    // A file that cannot be read as a dump is a failure, not a finding, and ends the check here.
    if (outcome.status == DumpStatus::unreadable)
        return fail(request.file + " " + outcome.problem);
    const bool bgd = outcome.header.format == DumpFormat::bgd;
    std::vector<std::string> findings;
    for (const std::string& finding : outcome.findings)
        findings.push_back(": " + finding);
    // All nonzero entries together make one finding, with their number and the first of them.
    if (request.attr_zero && outcome.nonzero_attr_entries != 0)
        findings.push_back(": " + std::to_string(outcome.nonzero_attr_entries) +
                           " ATTR entries not zero, the first is " + outcome.first_nonzero_attr);
    if (!request.cel_file.empty()) {
        if (!bgd)
            return fail(request.file + " is a CEL file: --cells checks a BGD map against one");
        std::string cel;
        if (!read_cel_file(request.cel_file, cel))
            return kStatusFailed;
        // The comparisons take sizes and entries straight from the map's bytes, so they run only
        // on a map the reader found consistent. For another map, the findings already gathered
        // stand alone.
        if (outcome.status == DumpStatus::consistent) {
            add_cells_past(bytes, cel, request.cel_file, findings);
            add_other_cell_size(bytes, cel, request.cel_file, findings);
        }
    }
    return tell(request, findings, bgd ? "BGD map" : "CEL file");
}
}  // namespace

// The description flag alone picks the check; the file's content is not looked at to decide.
// Either way the result is the status from tell() or that of a failure.
int run_check(const CheckRequest& request, ByteSource& input)
{
    return request.description ? check_description_text(request, input) : check_file(request, input);
}
