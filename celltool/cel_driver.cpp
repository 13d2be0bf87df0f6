/*
 * Describes tilegen to the shared frame as data: an option table, usage lines, default header and
 * file names, two printers and a build function, gathered in one ToolDefinition. The options, the
 * printers and the builder meet in the 8-byte CEL header: the option entries name places in it,
 * the printers read it and build_cel_file writes it out. run_tilegen passes the definition and the
 * arguments to run_tool and returns its result; tilegen_definition gives out the same constant.
 */
#include "celltool/cel_driver.h"

#include "celltool/cel_builder.h"
#include "frame/frame.h"

namespace {
// The braces of a header option hold an offset, a width in bytes and the mask of the bits it
// covers. With -NC, 300 (0x012C) has to stand as 2C 01 at offsets 4 and 5, since cel_cell_count
// reads the field little-endian. Height lies before width in the header, at offsets 6 and 7.
constexpr OptionEntry kCelOptions[] = {
    {"-VIEW", OptionKind::view, {}},
    {"-ATT", OptionKind::on_off, {kFlagsOffset, 2, kAttFlag}},
    {"-ATL", OptionKind::entry_width, {kFlagsOffset, 2, kAtlFlag}},
    {"-NC", OptionKind::number, {kCelCountOffset, 2, 0xFFFF}},
    {"-CW", OptionKind::number, {kCelWidthOffset, 1, 0xFF}},
    {"-CH", OptionKind::number, {kCelHeightOffset, 1, 0xFF}},
    {"-CEL", OptionKind::input_name, {}},
    {"-O", OptionKind::output_name, {}},
};

// The defaults shown for -nc, -cw and -ch are typed by hand and repeat kDefaultCelHeader (12 cells
// of 4 by 3), so a change there needs one here.
constexpr const char* kCelUsage[] = {
    "Usage : tilesmith [-options]\n\n",
    "   -att on|off\tIndicates whether an ATTR block is included(def: off)\n",
    "   -atl 8|16\tLength of ATTR data(def: 8)\n",
    "   -nc #\tNumber of cells, where # is the number(def: 12)\n",
    "   -cw #\tHorizontal size of cell units, where # is the width(def: 4)\n",
    "   -ch #\tVertical size of cell units , where # is the height(def: 3)\n",
    "   -cel cel.txt\tText file containing cell u,v(def:  cell.txt)\n",
    "   -o out.cel\tOutput file(def:  out.cel)\n\n",
};

// View mode and the summary differ only in the cell count's label.
void print_cel_header(const CelHeader& header, const char* count_label)
{
    print_common_header_lines(header);
    // The casts give %u the unsigned int it expects; a bare uint8_t or uint16_t would be promoted
    // to int.
    console_print("%s:  %u\n", count_label, static_cast<unsigned>(cel_cell_count(header)));
    console_print("CellW:  %u\n", static_cast<unsigned>(header[kCelWidthOffset]));
    console_print("CellH:  %u\n", static_cast<unsigned>(header[kCelHeightOffset]));
}

void print_cel_view_header(const CelHeader& header) { print_cel_header(header, "Total"); }

void print_cel_summary(const ScanState& state)
{
    print_cel_header(state.header, "NumC");
    console_print("Cell Info:  %s\n", state.input_name.c_str());
    console_print("Outfile:  %s\n", state.output_name.c_str());
}

// The initializers go by position, so their order must follow the members of ToolDefinition; the
// inline labels do not bind a value to its member.
const ToolDefinition kTilegen = {
    /* banner */ {/* title */ "Tilewright v0.1",
                  /* tagline */ "Cell packer " TILEWRIGHT_VERSION ": cell description text in, CEL file out.",
                  /* usage_lines */ kCelUsage,
                  /* usage_count */ std::size(kCelUsage)},
    /* options */ {kCelOptions, std::size(kCelOptions)},
    /* default_header */ kDefaultCelHeader,
    /* default_input_name */ "CEL.TXT",
    /* default_output_name */ "OUT.CEL",
    /* print_view_header */ print_cel_view_header,
    /* print_summary */ print_cel_summary,
    /* key_wait */ KeyWait::after_view_and_before_build,
    /* build */ build_cel_file,
};
}  // namespace

const ToolDefinition& tilegen_definition() { return kTilegen; }

int run_tilegen(int argc, const char* const* argv) { return run_tool(kTilegen, argc, argv); }
