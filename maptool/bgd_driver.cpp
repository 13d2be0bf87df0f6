/*
 * Describes the map converter to the shared frame as one constant definition: option table, texts,
 * default header, printers and build function. The options refer to header fields by offset, size
 * and mask, and the two printers read the same header back by those offsets. The conversion itself
 * is done by build_bgd_file, which the definition hands over as its build step.
 */
#include "maptool/bgd_driver.h"

#include "frame/frame.h"
#include "maptool/bgd_builder.h"

namespace {
// -ATT and -ATL share the two-byte flags field, so their masks must stay distinct. Each size
// option has a byte of its own, which limits it to 255.
constexpr OptionEntry kBgdOptions[] = {
    {"-VIEW", OptionKind::view, {}},
    {"-ATT", OptionKind::on_off, {kFlagsOffset, 2, kAttFlag}},
    {"-ATL", OptionKind::entry_width, {kFlagsOffset, 2, kAtlFlag}},
    {"-MW", OptionKind::number, {kBgdMapWidthOffset, 1, 0xFF}},
    {"-MH", OptionKind::number, {kBgdMapHeightOffset, 1, 0xFF}},
    {"-CW", OptionKind::number, {kBgdCellWidthOffset, 1, 0xFF}},
    {"-CH", OptionKind::number, {kBgdCellHeightOffset, 1, 0xFF}},
    {"-MAP", OptionKind::input_name, {}},
    {"-O", OptionKind::output_name, {}},
};

// The defaults quoted here are plain text: 10, 8, 32 and 32 repeat kDefaultBgdHeader, so change
// both together.
constexpr const char* kBgdUsage[] = {
    "Usage : mapsmith [-options]\n\n",
    "   -att on|off\tIndicates whether an ATTR block is included(def: off)\n",
    "   -atl 8|16\tLength of ATTR data(def: 8)\n",
    "   -mw #\tMap width in cell units, where # is the width(def: 10)\n",
    "   -mh #\tMap height in cell units, where # is the height(def: 8)\n",
    "   -cw #\tCell width in pixels, where # is the width(def: 32)\n",
    "   -ch #\tCell height in pixels, where # is the height(def: 32)\n",
    "   -map map.raw\tMap array, where map.raw is a raw array of cell index\n",
    "   -o out.bgd\tOutput file\n\n",
};

// The same lines serve view mode and the summary.
void print_bgd_header(const BgdHeader& header)
{
    print_common_header_lines(header);
    console_print("MapW:  %u\n", static_cast<unsigned>(header[kBgdMapWidthOffset]));
    console_print("MapH:  %u\n", static_cast<unsigned>(header[kBgdMapHeightOffset]));
    console_print("CellW:  %u\n", static_cast<unsigned>(header[kBgdCellWidthOffset]));
    console_print("CellH:  %u\n", static_cast<unsigned>(header[kBgdCellHeightOffset]));
}

void print_bgd_summary(const ScanState& state)
{
    print_bgd_header(state.header);
    console_print("Map:  %s\n", state.input_name.c_str());
    console_print("Outfile:  %s\n", state.output_name.c_str());
}

// The initialisers are matched by position and the names are mere comments, so their order must
// follow the members of ToolDefinition.
const ToolDefinition kMapgen = {
    /* banner */ {/* title */ "Mapwright v0.1",
                  /* tagline */ "Map converter " TILEWRIGHT_VERSION ": raw map array in, BGD file out.",
                  /* usage_lines */ kBgdUsage,
                  /* usage_count */ std::size(kBgdUsage)},
    /* options */ {kBgdOptions, std::size(kBgdOptions)},
    /* default_header */ kDefaultBgdHeader,
    /* default_input_name */ "MAP.RAW",
    /* default_output_name */ "OUT.BGD",
    /* print_view_header */ print_bgd_header,
    /* print_summary */ print_bgd_summary,
    /* key_wait */ KeyWait::never,
    /* build */ build_bgd_file,
};
}  // namespace

const ToolDefinition& mapgen_definition() { return kMapgen; }

int run_mapgen(int argc, const char* const* argv) { return run_tool(kMapgen, argc, argv); }
