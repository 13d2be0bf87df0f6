// mapimport under Windows' names: two outputs whose names differ in case
// alone, or by the dots and spaces Win32 drops from a name's end, are one
// file there, and are refused as one.
#include "e2e/mapimport_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace mapimport_rows;

const std::string kTwoLayers =
    tmx(kTileset + csv_layer("Ground", "1,2,0,\n5,0,255") + csv_layer("ground", "1,1,1,\n1,1,1"));

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WindowsNames, Mapimport,
    testing::Values(ImportCase{"layers_whose_names_differ_in_case",
                               {{"m.tmx", kTwoLayers}},
                               {"--all-layers", "--output-dir", ".", "m.tmx"},
                               2,
                               "",
                               "mapimport: the layers \"Ground\" and \"ground\" of m.tmx would both be written to "
                               "./m.Ground.bgd and ./m.ground.bgd, one file here\n"},
                    ImportCase{"maps_whose_names_differ_in_case",
                               {{"A/Level.tmx", kMap}, {"B/level.tmx", kMap}},
                               {"--output-dir", ".", "A/Level.tmx", "B/level.tmx"},
                               2,
                               "",
                               "mapimport: the layers \"cells\" of A/Level.tmx and \"cells\" of B/level.tmx would both "
                               "be written to ./Level.bgd and ./level.bgd, one file here\n"},
                    ImportCase{"raw_array_named_as_the_map_with_a_dot",
                               {{"m.tmx", kMap}},
                               {"-o", "one.bgd", "--raw", "one.bgd.", "m.tmx"},
                               2,
                               "",
                               "mapimport: --raw and -o name the same file one.bgd\n"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });
// clang-format on
}  // namespace
