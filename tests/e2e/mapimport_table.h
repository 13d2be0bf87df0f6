// What mapimport's tables share: a small map and its tileset, a row of a
// run (its files, arguments, status, output and the files it leaves) and
// the fixture that runs a row, so that a platform's own rows live in its
// own file.
#pragma once

#include "support/run_program.h"
#include "support/scratch_test.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace mapimport_rows {
// A 3 x 2 map of 16 x 8 tiles over one tileset, its layers given.
inline std::string tmx(const std::string& inside, const std::string& map_attributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"3\" height=\"2\" "
           "tilewidth=\"16\" tileheight=\"8\" infinite=\"0\"" +
           map_attributes + ">\n" + inside + "</map>\n";
}
inline std::string csv_layer(const std::string& name, const std::string& data)
{
    return " <layer id=\"1\" name=\"" + name + "\" width=\"3\" height=\"2\">\n  <data encoding=\"csv\">\n" + data +
           "\n  </data>\n </layer>\n";
}
inline const std::string kTileset =
    " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"8\" tilecount=\"300\" "
    "columns=\"10\">\n  <tile id=\"4\"><properties><property name=\"solid\" type=\"int\" "
    "value=\"3\"/></properties></tile>\n </tileset>\n";
inline const std::string kMap = tmx(kTileset + csv_layer("cells", "1,2,0,\n5,0,255"));
inline const std::string kOld = "old output\n";
inline const std::string kExternalMap =
    tmx(" <tileset firstgid=\"1\" source=\"sub/t.tsx\"/>\n" + csv_layer("cells", "1,2,0,\n5,0,255"));

struct ImportCase {
    const char* name;
    std::map<std::string, std::string> files;  // made before the run
    std::vector<std::string> args;
    int status;
    std::string out;                               // all of standard output
    std::string err;                               // all of standard error
    std::map<std::string, std::string> made = {};  // the files made or changed, with their bytes
    StandardInput input = StandardInput::null_device;
};

// Failures name the row, not its bytes.
inline void PrintTo(const ImportCase& row, std::ostream* out) { *out << row.name; }

class Mapimport : public ScratchDirTest<testing::TestWithParam<ImportCase>> {};
}  // namespace mapimport_rows
