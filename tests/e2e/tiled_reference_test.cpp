// The Tiled bridge held against the real editor (Tiled, run headless), the
// reference for what a map holds: every example map Tiled ships imports with
// the entries of Tiled's own CSV export, or is refused for a reason Tiled's
// reading confirms; maps of a seeded generator in every layer encoding are
// first read by Tiled, then imported; and what tiledump --tiled writes is
// read by Tiled and imports back to the same bytes.
#include <gtest/gtest.h>

#include "e2e/blank_png.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/scratch_test.h"
#include "support/test_text.h"
#include "tiled_examples.h"

#include <nlohmann/json.hpp>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Declared ahead of its definition because the fixture's inline member below already calls it.
std::vector<long> csv_ids(const fs::path& file);

// Every test works inside dir_, which is also handed to the programs it runs, so bare names such
// as "o.bgd" in their arguments and dir_ / "o.bgd" in the checks mean the same file. Output names
// repeat from one map to the next, so a step whose result depends on whether a file exists must
// first delete what an earlier step left.
class TiledReference : public ScratchDirTest<> {
protected:
    // Tiled's own export of `map` to `out` (csv, json, ...); false when it fails.
    bool tiled_export(const std::string& format, const fs::path& map, const fs::path& out) const
    {
        return run_reference(TILED_PATH, {"--export-map", format, map.string(), out.string()}, dir_);
    }
    ProgramRun mapimport(const std::vector<std::string>& args) const { return run_program(MAPIMPORT_PATH, args, dir_); }
    // cells.tsx of 8 x 8 tiles over Tiled's desert image, which the
    // generated maps draw from.
    void write_desert_cells() const;

    // tiledump --tiled of o.bgd with cells.json (and the flips): Tiled's
    // CSV export of what it wrote is `ids`, Tiled's of the original layer.
    void expect_written_back_as_tiled_reads_it(const std::string& what, bool flips, const std::vector<long>& ids) const
    {
        // The caller must have left both o.bgd and the cells.json of the same import in dir_,
        // since the list is what turns the cell indexes back into tile ids.
        std::vector<std::string> args = {"--tiled", "-o", "back.tmx", "--cell-list", "cells.json"};
        // The bits are named in the order bgd_flags reads them. They are passed only when the
        // import kept flips, so that ATTR bits are not taken for flips otherwise.
        if (flips)
            args.insert(args.end(), {"--flip-bits", "13,14,15"});
        args.push_back("o.bgd");
        const ProgramRun back = run_program(TILEDUMP_PATH, args, dir_);
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // layer.
        ASSERT_EQ(back.status, 0) << what << ": " << back.err;
        // The choice of CSV below goes by which file exists. A back_cells.csv left from an earlier
        // map with two layers would otherwise be read in place of this map's back.csv.
        for (const char* stale : {"back.csv", "back_cells.csv", "back_attr.csv"})
            fs::remove(dir_ / stale);
        ASSERT_TRUE(tiled_export("csv", dir_ / "back.tmx", dir_ / "back.csv")) << what;
        // Tiled adds the layer's name to the file name when a map has several tile layers, so the
        // cells are in back_cells.csv beside an ATTR layer and in back.csv when they stand alone.
        const fs::path csv = fs::exists(dir_ / "back_cells.csv") ? dir_ / "back_cells.csv" : dir_ / "back.csv";
        // The ids are compared as Tiled wrote them, with the flag bits still in, so this one check
        // covers both tiles and flips.
        EXPECT_EQ(csv_ids(csv), ids) << what << ": written back, Tiled reads other tiles";
    }
};

// Tiled's CSV export of a map: the rows of local ids of each tile layer,
// -1 for an empty position, in one file or, with several layers, one a layer.
std::vector<long> csv_ids(const fs::path& file)
{
    // The rows are joined into one list, row after row, so the entry at (x, y) is at y * width + x
    // and the caller has to know the width.
    std::vector<long> ids;
    for (const std::string& line : split_lines(read_whole_file(file))) {
        std::size_t from = 0;
        // For "5,-1" the first pass takes 5 and sets from to 2; the second finds no comma, takes
        // -1 and sets from to 5, past the size of 4, which ends the loop. A line ending in a comma
        // would leave an empty last field, on which stol throws.
        while (from <= line.size() && !line.empty()) {
            std::size_t comma = line.find(',', from);
            if (comma == std::string::npos)
                comma = line.size();
            ids.push_back(std::stol(line.substr(from, comma - from)));
            from = comma + 1;
        }
    }
    return ids;
}

// With base export.csv and layer Ground, a map of three tile layers gives export_Ground.csv and a
// map of one gives export.csv itself. The count must be that of all tile layers, those inside
// groups included.
fs::path csv_of_layer(const fs::path& base, const std::string& layer, std::size_t layers)
{
    return layers == 1 ? base : base.parent_path() / (base.stem().string() + "_" + layer + ".csv");
}

// The BGD file's entries as Tiled's CSV writes local ids: -1 for a blank.
std::vector<long> bgd_ids(const std::string& bgd)
{
    std::vector<long> ids;
    // Bytes 4 and 5 hold width and height. The casts to unsigned char matter where char is signed:
    // a width of 255 would otherwise read as -1 and spoil the product.
    const std::size_t positions = std::size_t(static_cast<unsigned char>(bgd[4])) * static_cast<unsigned char>(bgd[5]);
    for (std::size_t i = 0; i < positions; ++i) {
        // The entries begin at byte 8, two bytes each with the low byte first, so 0x2C 0x01 reads
        // as 300.
        const unsigned entry = static_cast<unsigned char>(bgd[8 + 2 * i]) | static_cast<unsigned char>(bgd[9 + 2 * i])
                                                                                << 8;
        ids.push_back(entry == 0xFFFF ? -1 : static_cast<long>(entry));
    }
    return ids;
}

// Walks depth first, so names come in the order of the layers with a group's layers in the group's
// place. Repeated names are kept, which lets the caller count them and skip the ambiguous ones.
std::vector<std::string> tile_layer_names(const json& layers)
{
    std::vector<std::string> names;
    for (const json& layer : layers) {
        // value() falls back to "" for a layer without a type, which is then passed over instead
        // of throwing.
        if (layer.value("type", "") == "tilelayer")
            names.push_back(layer["name"]);
        else if (layer.value("type", "") == "group")
            for (const std::string& name : tile_layer_names(layer["layers"]))
                names.push_back(name);
    }
    return names;
}

// Tiled's CSV writes a flipped tile's id with its flags, as a signed word.
constexpr std::uint32_t kCsvFlags = 0xF0000000u;
// The conversion is modulo 2^32, so the signed and the unsigned spelling of one word give the same
// result: -2147483645 and 2147483651 both become 0x80000003.
std::uint32_t csv_word(long id) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(id)); }
// The blank must be caught first, because -1 is the word 0xFFFFFFFF and would read as all three
// flags. For 0x80000003 the shift leaves 4, a horizontal flip.
long csv_flags(long id) { return id == -1 ? 0 : static_cast<long>(csv_word(id) >> 29); }  // H, V, D as 4, 2, 1
// Clears the top four bits, one more than csv_flags reports, so 0x80000003 gives tile 3. A blank
// stays -1 instead of turning into 0x0FFFFFFF.
long csv_local_id(long id) { return id == -1 ? -1 : static_cast<long>(csv_word(id) & ~kCsvFlags); }

// The BGD file's ATTR entries (16 bits) as the flags --flip-bits 13,14,15
// keeps: H, V, D as 4, 2, 1, the order of Tiled's bits.
std::vector<long> bgd_flags(const std::string& bgd)
{
    std::vector<long> flags;
    const std::size_t positions = std::size_t(static_cast<unsigned char>(bgd[4])) * static_cast<unsigned char>(bgd[5]);
    // The ATTR block follows the cell entries directly: for a map of 16 x 9 it starts at 8 + 2 *
    // 144 = 296. The file must hold ATTR entries of two bytes, since nothing here checks the
    // header for them.
    const std::size_t block = 8 + 2 * positions;
    for (std::size_t i = 0; i < positions; ++i) {
        const unsigned entry =
            static_cast<unsigned char>(bgd[block + 2 * i]) | static_cast<unsigned char>(bgd[block + 2 * i + 1]) << 8;
        // The order is turned round: bit 13 becomes 4, bit 14 becomes 2 and bit 15 becomes 1. An
        // entry of 0x6000 has bits 13 and 14 set and gives 6, a flip in both H and V.
        flags.push_back(((entry >> 13) & 1) << 2 | ((entry >> 14) & 1) << 1 | ((entry >> 15) & 1));
    }
    return flags;
}

// The cell indexes of a BGD map as the tile ids a cell list gives them (as
// they stand without one); -1 stays a blank.
std::vector<long> listed_tile_ids(const std::vector<long>& indexes, const fs::path& list)
{
    // An empty path stands for an import made without a cell list, where the index is already the
    // tile id.
    if (list.empty())
        return indexes;
    // A cell's place in the "cells" array is its index in the BGD map. An index beyond the list
    // makes at() throw, which fails the test rather than comparing a made-up id.
    const json cells = json::parse(read_whole_file(list))["cells"];
    std::vector<long> ids;
    for (long index : indexes)
        ids.push_back(index < 0 ? -1 : cells.at(static_cast<std::size_t>(index))["tile"].get<long>());
    return ids;
}

// Whether Tiled's reading bears out mapimport's reason for a refusal.
bool reason_confirmed(const std::string& message, const json& map, const std::vector<long>& ids, long width)
{
    // The numbers in the message are checked against Tiled's data, not just its wording. With the
    // empty ids passed for maps refused as a whole, only the two reasons about the map itself can
    // be confirmed.
    std::smatch found;
    // Both the count and the place must hold: as many flipped tiles in the whole layer as the
    // message says, and one of them at the position named. The message gives column, then row, so
    // (2, 1) in a layer 7 wide is entry 1 * 7 + 2 = 9.
    if (std::regex_search(message, found,
                          std::regex("(\\d+) tiles? of layer .* flipped or rotated, at \\((\\d+), (\\d+)\\)")))
        return std::count_if(ids.begin(), ids.end(), [](long id) { return csv_flags(id) != 0; }) ==
                   std::stol(found[1]) &&
               csv_flags(ids.at(std::stoul(found[3]) * static_cast<unsigned long>(width) + std::stoul(found[2]))) != 0;
    // The id Tiled has at the named place must be the very index in the message, and that index
    // must really be past the limit.
    if (std::regex_search(message, found,
                          std::regex("the cell index (\\d+) at \\((\\d+), (\\d+)\\) of layer \"[^\"]*\" is above 254")))
        return std::stol(found[1]) > 254 && ids.at(std::stoul(found[3]) * static_cast<unsigned long>(width) +
                                                   std::stoul(found[2])) == std::stol(found[1]);
    // The orientation named must be the one Tiled reads, and a refusal that calls an orthogonal
    // map unsuitable is not confirmed.
    if (std::regex_search(message, found, std::regex("the map is ([a-z]+); a BGD map is orthogonal")))
        return map["orientation"] == found[1].str() && found[1] != "orthogonal";
    // Looks inside groups too, so a map whose tile layers are all nested does not bear this reason
    // out.
    if (message.find("the map has no tile layer") != std::string::npos)
        return tile_layer_names(map["layers"]).empty();
    // A message that fits none of the patterns counts as unconfirmed, so rewording a refusal in
    // mapimport means changing the pattern here as well.
    return false;
}

// Each map is first exported by Tiled to JSON, which decides whether the map as a whole must be
// refused. Otherwise one CSV export serves all its tile layers, and each is imported by name and
// compared with its own CSV. The counters at the end keep the test from passing on an example set
// that exercises too little.
TEST_F(TiledReference, EveryExampleMapImportsAsTiledReadsItOrIsRefusedForAConfirmedReason)
{
    // Debian ships the larger examples gzip-compressed (the maps and the
    // tilesets they name); Tiled reads them as they were written.
    ASSERT_TRUE(copy_tiled_examples(dir_));
    int imported = 0;
    int imported_with_options = 0;
    int refused = 0;
    // The exports go to dir_ itself, not into the tree being walked. The maps stay where they were
    // copied, so the relative paths by which they name their tilesets still hold.
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "examples")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".tmx")
            continue;
        const fs::path map = entry.path();
        ASSERT_TRUE(tiled_export("json", map, dir_ / "read.json")) << map;
        const json read = json::parse(read_whole_file(dir_ / "read.json"));
        const std::vector<std::string> layers = tile_layer_names(read["layers"]);
        // These maps are refused whatever layer is asked for, so one run without a layer name is
        // enough and no CSV is exported.
        if (layers.empty() || read["orientation"] != "orthogonal") {
            const ProgramRun run = mapimport({"-o", (dir_ / "o.bgd").string(), map.string()});
            EXPECT_EQ(run.status, 1) << map << run.err;
            EXPECT_TRUE(reason_confirmed(run.err, read, {}, 0)) << map << ": " << run.err;
            // Adds one only for a real refusal, so a run that wrongly succeeds does not help to
            // reach the minimum below.
            refused += run.status == 1;
            continue;
        }
        ASSERT_TRUE(tiled_export("csv", map, dir_ / "export.csv")) << map;
        for (const std::string& layer : layers) {
            if (std::count(layers.begin(), layers.end(), layer) > 1)
                continue;  // the export writes each of two such layers to one file, the last one stays
            const std::vector<long> ids = csv_ids(csv_of_layer(dir_ / "export.csv", layer, layers.size()));
            // Without this, the result of an earlier layer could pass for this one's, and the
            // check that a refusal leaves no file would fail on the old file.
            fs::remove(dir_ / "o.bgd");
            // Refused for flips or ids past 254 for a reason Tiled bears
            // out, then taken with the options that keep them.
            const LayerImport import = import_layer(dir_, map, layer, dir_ / "o.bgd");
            // The first refusal is checked even when the second attempt succeeds, so the options
            // are shown to have been needed. The ids still carry their flags here, which the check
            // for flipped tiles relies on.
            if (!import.first_refusal.empty()) {
                EXPECT_TRUE(reason_confirmed(import.first_refusal, read, ids, read["width"]))
                    << map << ": " << import.first_refusal;
            }
            if (import.run.status == 0) {
                const std::string bgd = read_whole_file(dir_ / "o.bgd");
                // The cell entries hold tile numbers without flips, so the flag bits are taken off
                // Tiled's ids first. The flips are compared on their own below.
                std::vector<long> locals(ids.size());
                std::transform(ids.begin(), ids.end(), locals.begin(), csv_local_id);
                EXPECT_EQ(listed_tile_ids(bgd_ids(bgd), import.listed ? dir_ / "cells.json" : fs::path()), locals)
                    << map << " layer " << layer;
                // Only an import with flips is sure to have the two-byte ATTR block that bgd_flags
                // reads.
                if (import.flips) {
                    std::vector<long> flags(ids.size());
                    std::transform(ids.begin(), ids.end(), flags.begin(), csv_flags);
                    EXPECT_EQ(bgd_flags(bgd), flags) << map << " layer " << layer;
                }
                // Writing back needs cells.json, so layers imported without a list are left out of
                // this round trip.
                if (import.listed)
                    expect_written_back_as_tiled_reads_it(map.string() + " layer " + layer, import.flips, ids);
                // A layer that needed both options counts once, as the two are joined with ||
                // before adding.
                imported_with_options += import.flips || import.listed;
                ++imported;
            } else {
                // Status 1 is the refusal itself; a crash or any other failure status does not
                // pass for one.
                EXPECT_EQ(import.run.status, 1) << map << " layer " << layer << ": " << import.run.err;
                EXPECT_TRUE(reason_confirmed(import.run.err, read, ids, read["width"]))
                    << map << ": " << import.run.err;
                EXPECT_FALSE(fs::exists(dir_ / "o.bgd"));
                ++refused;
            }
        }
    }
    EXPECT_GT(imported, 2) << "too few example layers imported to tell anything";
    EXPECT_GT(refused, 2) << "too few example maps refused to tell anything";
    EXPECT_GE(imported_with_options, 4) << "too few example layers with flips or ids past 254 imported";
}

// ---- Maps of a seeded generator, written in every encoding Tiled writes.

// The inputs' base64, as Tiled writes it (the bridge's own decoder is what
// the test holds, so the encoder here is kept apart and plain).
std::string base64(const std::vector<std::uint8_t>& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; i += 3) {
        // Three bytes make one group of 24 bits, with zeros for those missing at the end. A lone
        // 0x4D gives the group 0x4D0000, whose first two sixes of bits are 19 and 16, hence
        // "TQ==".
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | (i + 1 < n ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (i + 2 < n ? std::uint32_t{bytes[i + 2]} : 0);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += i + 1 < n ? kAlphabet[group >> 6 & 63] : '=';
        text += i + 2 < n ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// Lays each gid out as four bytes, low byte first, and then compresses them as named: not at all
// for an empty name, with zstd, or with zlib's deflate for the rest.
std::vector<std::uint8_t> packed(const std::vector<std::uint32_t>& gids, const std::string& compression)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t gid : gids)
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<std::uint8_t>(gid >> (8 * k)));
    if (compression.empty())
        return bytes;
    if (compression == "zstd") {
        // The buffer has the largest size the result can need, so one call is enough.
        // ZSTD_compress returns the size used, to which the buffer is then cut.
        std::vector<std::uint8_t> out(ZSTD_compressBound(bytes.size()));
        out.resize(ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3));
        return out;
    }
    z_stream stream{};
    // In zlib's window argument 15 is the largest window with a zlib header, and adding 16 asks
    // for a gzip header instead, hence 31.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, compression == "gzip" ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after deflateInit2 because it depends on the stream's settings. With
    // that much room a single deflate call with Z_FINISH completes the stream.
    std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = bytes.data();
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // avail_out now says how much of the buffer was left unused, so the difference is the length
    // of the compressed data.
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// Both lists hold width * height gids, row after row, with 0 for an empty position.
struct Generated {
    // At most 255 each, since expected_bgd writes them as single bytes.
    long width, height;
    std::vector<std::uint32_t> cells;  // gids over the cell tileset (first gid 1)
    std::vector<std::uint32_t> attr;   // gids over the ATTR tileset (first gid 801), 0 for none
};

// Must lie above the last gid of the cell tileset: its 792 tiles take 1 to 792, so the two ranges
// do not meet.
constexpr std::uint32_t kAttrFirstGid = 801;

// The maps depend on the order and the number of draws as well as on the seed. A draw added or
// moved here changes every map generated after it.
Generated generate(std::mt19937& random, long width, long height)
{
    Generated map{width, height, {}, {}};
    for (long i = 0; i < width * height; ++i) {
        // Gids run from 1 to 255, which are the tile ids 0 to 254, the highest that imports
        // without a cell list. About a quarter of the positions stay empty.
        map.cells.push_back(random() % 4 == 0 ? 0 : 1 + random() % 255);
        // The ATTR tile ids run from 0 to 199, so each fits the one-byte entry expected_bgd
        // writes.
        map.attr.push_back(random() % 3 == 0 ? 0 : kAttrFirstGid + random() % 200);
    }
    return map;
}

// The tileset the maps use: 8 x 8 tiles of an image Tiled ships, 792 of them.
std::string tsx(const std::string& name)
{
    // The numbers must agree with the image: 265 / 8 gives 33 columns and 199 / 8 gives 24 rows,
    // and 33 * 24 is 792. No spacing is declared, so the tiles are cut edge to edge.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"" + name +
           "\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"792\" columns=\"33\">\n <image source=\"tiles.png\" "
           "width=\"265\" height=\"199\"/>\n</tileset>\n";
}

void TiledReference::write_desert_cells() const
{
    // The copy is named tiles.png because that is the image tsx() refers to. copy_file throws if
    // the target is already there, so this can be called once in a test's directory.
    fs::copy_file(fs::path(TILED_EXAMPLES_DIR) / "tmw_desert_spacing.png", dir_ / "tiles.png");
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // program opens it. The other files written this way rely on the same thing.
    std::ofstream(dir_ / "cells.tsx") << tsx("cells");
}

// Puts a comma after every gid but the last, even at the end of a row, and a line break after each
// row: 1, 2, 3, 4 at width 2 becomes "1,2,", then "3,4".
std::string csv_data(const std::vector<std::uint32_t>& gids, long width)
{
    std::string text = "\n";
    for (std::size_t i = 0; i < gids.size(); ++i)
        text += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "") + ((i + 1) % width == 0 ? "\n" : "");
    return text;
}

// The encoding is "csv", "tiles" or "base64", or else the name of a compression, which implies
// base64.
std::string tmx_layer(const std::string& name, const std::vector<std::uint32_t>& gids, long width, long height,
                      const std::string& encoding)
{
    std::string data;
    if (encoding == "csv")
        data = "<data encoding=\"csv\">" + csv_data(gids, width) + "</data>";
    else if (encoding == "tiles") {
        // An element has no position of its own, so an empty place still needs a tile element to
        // keep those after it in step.
        data = "<data>";
        for (std::uint32_t gid : gids)
            data += gid ? "<tile gid=\"" + std::to_string(gid) + "\"/>" : "<tile/>";
        data += "</data>";
    } else {
        // The same name goes into the attribute and to packed(), so what the file declares and
        // what it holds cannot differ. Plain base64 has no compression and leaves the attribute
        // out.
        const std::string compression = encoding == "base64" ? "" : encoding;
        data = "<data encoding=\"base64\"" + (compression.empty() ? "" : " compression=\"" + compression + "\"") +
               ">\n   " + base64(packed(gids, compression)) + "\n  </data>";
    }
    return " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\">\n  " + data + "\n </layer>\n";
}

std::string tmx_map(const Generated& map, const std::string& encoding)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) +
           "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\">\n <tileset firstgid=\"1\" source=\"cells.tsx\"/>\n"
           " <tileset firstgid=\"" +
           std::to_string(kAttrFirstGid) + "\" source=\"attr.tsx\"/>\n" +
           tmx_layer("cells", map.cells, map.width, map.height, encoding) +
           tmx_layer("attr", map.attr, map.width, map.height, encoding) + "</map>\n";
}

// The JSON counterpart of tmx_layer: "array" writes the gids as plain numbers, and the other names
// mean base64 text packed exactly as in TMX.
json tmj_layer(const std::string& name, const std::vector<std::uint32_t>& gids, long width, long height,
               const std::string& encoding)
{
    json layer = {{"type", "tilelayer"}, {"name", name},   {"width", width}, {"height", height}, {"x", 0}, {"y", 0},
                  {"opacity", 1},        {"visible", true}};
    if (encoding == "array") {
        layer["data"] = gids;
    } else {
        const std::string compression = encoding == "base64" ? "" : encoding;
        layer["encoding"] = "base64";
        if (!compression.empty())
            layer["compression"] = compression;
        layer["data"] = base64(packed(gids, compression));
    }
    return layer;
}

std::string tmj_map(const Generated& map, const std::string& encoding)
{
    // The braces follow the JSON library's rule: a list made up of name and value pairs becomes an
    // object, any other list an array. That is why the two tilesets and the two layers come out as
    // arrays.
    const json root = {
        {"type", "map"},
        {"version", "1.8"},
        {"orientation", "orthogonal"},
        {"renderorder", "right-down"},
        {"width", map.width},
        {"height", map.height},
        {"tilewidth", 8},
        {"tileheight", 8},
        {"infinite", false},
        {"tilesets",
         {{{"firstgid", 1}, {"source", "cells.tsx"}}, {{"firstgid", kAttrFirstGid}, {"source", "attr.tsx"}}}},
        {"layers",
         {tmj_layer("cells", map.cells, map.width, map.height, encoding),
          tmj_layer("attr", map.attr, map.width, map.height, encoding)}}};
    return root.dump();
}

// The BGD file the generated map must become, ATTR entries of 8 bits.
std::string expected_bgd(const Generated& map, bool with_attr)
{
    // The fourth byte is 0x40 when an ATTR block follows and 0 when not. Then come width, height
    // and the tile size of 8 x 8 that the generated maps declare.
    std::string bgd =
        bytes({0x23, 0, 0, with_attr ? 0x40 : 0, static_cast<int>(map.width), static_cast<int>(map.height), 8, 8});
    // Taking off the first gid of 1 gives at most 254, so the high byte is 0 for every tile and an
    // entry of 0xFFFF can only be a blank.
    for (std::uint32_t gid : map.cells)
        bgd += gid == 0 ? bytes({0xFF, 0xFF}) : bytes({static_cast<int>(gid - 1), 0});
    // An empty ATTR position becomes 0, the same value as the tileset's first tile: gids 0 and 801
    // both give 0. The block follows all the cell entries and does not alternate with them.
    if (with_attr)
        for (std::uint32_t gid : map.attr)
            bgd += static_cast<char>(gid == 0 ? 0 : gid - kAttrFirstGid);
    return bgd;
}

// The ids Tiled's CSV should show for gids without flip bits. A gid other than 0 must not be below
// first_gid, or the unsigned subtraction wraps.
std::vector<long> local_ids(const std::vector<std::uint32_t>& gids, std::uint32_t first_gid)
{
    std::vector<long> ids;
    for (std::uint32_t gid : gids)
        ids.push_back(gid == 0 ? -1 : static_cast<long>(gid - first_gid));
    return ids;
}

// For each size one map is generated and then written in every encoding, so the expected ids and
// bytes are the same throughout. Tiled's reading is compared with the generator before mapimport
// runs, which tells a badly written input from a wrong import.
TEST_F(TiledReference, GeneratedMapsInEveryEncodingReadByTiledThenImported)
{
    write_desert_cells();
    std::ofstream(dir_ / "attr.tsx") << tsx("attr");
    // The fixed seed gives the same maps in every run, so a failure can be repeated.
    std::mt19937 random(20261223);
    // From the smallest map to the largest whose sides still fit the one-byte width and height.
    const std::vector<std::pair<long, long>> sizes = {{1, 1}, {7, 3}, {40, 25}, {255, 255}};
    int checked = 0;
    for (const auto& [width, height] : sizes) {
        const Generated map = generate(random, width, height);
        for (const std::string encoding : {"csv", "tiles", "base64", "zlib", "gzip", "zstd", "array"}) {
            for (const bool json_map : {false, true}) {
                if (((encoding == "tiles" || encoding == "csv") && json_map) || (encoding == "array" && !json_map))
                    continue;  // TMX has no arrays, TMJ no CSV or tile elements
                const fs::path file = dir_ / (json_map ? "m.tmj" : "m.tmx");
                std::ofstream(file, std::ios::binary) << (json_map ? tmj_map(map, encoding) : tmx_map(map, encoding));
                const std::string what = std::to_string(width) + "x" + std::to_string(height) + " " + encoding +
                                         (json_map ? " tmj" : " tmx");
                ASSERT_TRUE(tiled_export("csv", file, dir_ / "t.csv")) << what;
                EXPECT_EQ(csv_ids(dir_ / "t_cells.csv"), local_ids(map.cells, 1))
                    << what << ": Tiled reads other cells";
                EXPECT_EQ(csv_ids(dir_ / "t_attr.csv"), local_ids(map.attr, kAttrFirstGid)) << what;
                // The cells layer needs no list or flip option here, as its ids stay at 254 or
                // below and carry no flags.
                const ProgramRun run = mapimport({"-q", "--attr-layer", "attr", "-o", "o.bgd", file.string()});
                ASSERT_EQ(run.status, 0) << what << ": " << run.err;
                EXPECT_EQ(escaped(read_whole_file(dir_ / "o.bgd")), escaped(expected_bgd(map, true))) << what;
                ++checked;
            }
        }
        // Tiled's own CSV export of the cells, imported as it stands.
        const ProgramRun run = mapimport({"-q", "-o", "c.bgd", (dir_ / "t_cells.csv").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        // The file read is the one left by the last encoding, which held the same cells as the
        // others. It has the cells layer alone, so no ATTR block is expected.
        std::string from_csv = expected_bgd(map, false);
        from_csv[6] = from_csv[7] = 32;  // the CSV export has no tile size: mapgen's default
        EXPECT_EQ(escaped(read_whole_file(dir_ / "c.bgd")), escaped(from_csv));
    }
    // TMX has six encodings here and TMJ five, so each of the four sizes gives 11 files. The count
    // catches a skip condition that drops more than it should.
    EXPECT_EQ(checked, 4 * 11);
}

// Every kind of flip (H, V, D and each of their combinations) on a map of
// the generator, in each encoding: Tiled's CSV and JSON exports read the
// flags as mapimport --flip-bits keeps them, and Tiled's CSV export of the
// map imports to the same entries and flags.
TEST_F(TiledReference, GeneratedFlipsOfEveryKindReadAsTiledReadsThem)
{
    write_desert_cells();
    std::ofstream(dir_ / "attr.tsx") << tsx("attr");
    std::mt19937 random(20261226);
    Generated map = generate(random, 16, 9);
    // The position decides the flip, so all eight values from 0 to 7 come round in turn. At
    // position 5 the bits are 5 << 29 = 0xA0000000, H and D. Empty positions are left at 0,
    // because an empty place has nothing to flip.
    for (std::size_t at = 0; at < map.cells.size(); ++at)
        if (map.cells[at] != 0)
            map.cells[at] |= static_cast<std::uint32_t>(at % 8) << 29;
    // Shifting the gid gives the same H, V, D order of 4, 2, 1 that csv_flags and bgd_flags use,
    // and 0 for an empty position as they do.
    std::vector<long> flags;
    for (std::uint32_t gid : map.cells)
        flags.push_back(gid >> 29);
    std::vector<long> locals;
    for (std::uint32_t gid : map.cells)
        locals.push_back(gid == 0 ? -1 : static_cast<long>((gid & ~kCsvFlags) - 1));
    for (const std::string encoding : {"csv", "zlib", "array"}) {
        const bool json_map = encoding == "array";
        const fs::path file = dir_ / (json_map ? "m.tmj" : "m.tmx");
        std::ofstream(file, std::ios::binary) << (json_map ? tmj_map(map, encoding) : tmx_map(map, encoding));
        ASSERT_TRUE(tiled_export("csv", file, dir_ / "t.csv")) << encoding;
        const std::vector<long> ids = csv_ids(dir_ / "t_cells.csv");
        std::vector<long> tiled_flags(ids.size());
        // Converting both sides to the same small numbers makes this independent of whether Tiled
        // writes the words as signed or unsigned.
        std::transform(ids.begin(), ids.end(), tiled_flags.begin(), csv_flags);
        EXPECT_EQ(tiled_flags, flags) << encoding << ": Tiled reads other flags";
        // Tiled's JSON keeps a layer's encoding: gids as numbers but for zlib.
        ASSERT_TRUE(tiled_export("json", file, dir_ / "t.json")) << encoding;
        const json read = json::parse(read_whole_file(dir_ / "t.json"));
        if (encoding != "zlib") {
            std::vector<std::uint32_t> from_json;
            // The first layer is the cells, since both map writers put it ahead of the ATTR layer.
            // The gids are compared whole, flags included.
            for (const json& gid : read["layers"][0]["data"])
                from_json.push_back(gid.get<std::uint32_t>());
            EXPECT_EQ(from_json, map.cells) << encoding;
        }
        // The map file and Tiled's CSV of it must give one and the same result, which also holds
        // mapimport to reading the signed words in the CSV.
        for (const fs::path& input : {file, dir_ / "t_cells.csv"}) {
            const ProgramRun run = mapimport({"-q", "--flip-bits", "13,14,15", "-o", "o.bgd", input.string()});
            ASSERT_EQ(run.status, 0) << input << ": " << run.err;
            const std::string bgd = read_whole_file(dir_ / "o.bgd");
            EXPECT_EQ(bgd_ids(bgd), locals) << input;
            EXPECT_EQ(bgd_flags(bgd), flags) << input;
        }
    }
}

// Infinite maps of seeded chunks (16 x 16, some at negative places, some
// empty), in CSV and zlib TMX and in TMJ: Tiled's CSV export crops the
// layer to the box of its tiles, and mapimport gives the same entries.
TEST_F(TiledReference, GeneratedInfiniteMapsCropAsTiledExportsThem)
{
    write_desert_cells();
    std::mt19937 random(20261227);
    for (int round = 0; round < 4; ++round) {
        struct Chunk {
            // Measured in tiles, not in chunks, and possibly negative.
            long x, y;
            std::vector<std::uint32_t> gids;
        };
        std::vector<Chunk> chunks;
        // The limit is drawn again before each pass. The first pass runs for any draw and a sixth
        // for none, so there are one to five chunks, and the extra draws are part of the seeded
        // sequence.
        for (int i = 0; i < 1 + static_cast<int>(random() % 5); ++i) {
            // x lies between -48 and 48 and y between -32 and 32, in steps of 16. Two chunks can
            // land on the same place, in which case the later one covers the earlier.
            Chunk chunk{16 * (static_cast<long>(random() % 7) - 3), 16 * (static_cast<long>(random() % 5) - 2), {}};
            // About one position in nine has a tile, so the outer rows and columns of a chunk may
            // be empty and the crop can be tighter than the chunks' own edges.
            for (int t = 0; t < 256; ++t)
                chunk.gids.push_back(random() % 9 == 0 ? 1 + static_cast<std::uint32_t>(random() % 250) : 0);
            chunks.push_back(chunk);
        }
        for (const std::string encoding : {"csv", "zlib", "array"}) {
            const bool json_map = encoding == "array";
            std::string text;
            if (json_map) {
                // The layer's own width and height of 16 do not bound its content; the chunks
                // reach well beyond them.
                json layer = {
                    {"type", "tilelayer"}, {"name", "cells"}, {"width", 16}, {"height", 16}, {"x", 0}, {"y", 0},
                    {"opacity", 1},        {"visible", true}, {"startx", 0}, {"starty", 0}};
                layer["chunks"] = json::array();
                for (const Chunk& chunk : chunks)
                    layer["chunks"].push_back(
                        {{"x", chunk.x}, {"y", chunk.y}, {"width", 16}, {"height", 16}, {"data", chunk.gids}});
                const json root = {{"type", "map"},
                                   {"version", "1.8"},
                                   {"orientation", "orthogonal"},
                                   {"renderorder", "right-down"},
                                   {"width", 16},
                                   {"height", 16},
                                   {"tilewidth", 8},
                                   {"tileheight", 8},
                                   {"infinite", true},
                                   {"tilesets", {{{"firstgid", 1}, {"source", "cells.tsx"}}}},
                                   {"layers", {layer}}};
                text = root.dump();
            } else {
                text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
                       "renderorder=\"right-down\" width=\"16\" height=\"16\" tilewidth=\"8\" tileheight=\"8\" "
                       "infinite=\"1\">\n <tileset firstgid=\"1\" source=\"cells.tsx\"/>\n <layer name=\"cells\" "
                       "width=\"16\" height=\"16\">\n  <data encoding=\"" +
                       std::string(encoding == "csv" ? "csv\">" : "base64\" compression=\"zlib\">");
                // Each chunk is encoded and compressed by itself, as a complete zlib stream with
                // its own base64 text.
                for (const Chunk& chunk : chunks)
                    text += "<chunk x=\"" + std::to_string(chunk.x) + "\" y=\"" + std::to_string(chunk.y) +
                            "\" width=\"16\" height=\"16\">" +
                            (encoding == "csv" ? csv_data(chunk.gids, 16) : base64(packed(chunk.gids, "zlib"))) +
                            "</chunk>\n";
                text += "</data>\n </layer>\n</map>\n";
            }
            const fs::path file = dir_ / (json_map ? "i.tmj" : "i.tmx");
            std::ofstream(file, std::ios::binary) << text;
            const std::string what = "round " + std::to_string(round) + " " + encoding;
            ASSERT_TRUE(tiled_export("csv", file, dir_ / "i.csv")) << what;
            // With a single tile layer Tiled writes to i.csv itself, without a layer name.
            const std::vector<long> ids = csv_ids(dir_ / "i.csv");
            // Keeps the result of an earlier encoding or round from being read as this one's.
            fs::remove(dir_ / "o.bgd");
            const ProgramRun run = mapimport({"-q", "-o", "o.bgd", file.string()});
            // all_of is also true for an empty list, so an export without any rows counts as a map
            // without tiles.
            const bool no_tile = std::all_of(ids.begin(), ids.end(), [](long id) { return id == -1; });
            // Cropping to the tiles leaves nothing when there are none, so mapimport has to refuse
            // the map and there is no file to compare.
            if (no_tile) {
                EXPECT_EQ(run.status, 1) << what << ": " << run.err;
                continue;
            }
            ASSERT_EQ(run.status, 0) << what << ": " << run.err;
            EXPECT_EQ(bgd_ids(read_whole_file(dir_ / "o.bgd")), ids) << what;
            const ProgramRun from_csv = mapimport({"-q", "-o", "c.bgd", (dir_ / "i.csv").string()});
            ASSERT_EQ(from_csv.status, 0) << from_csv.err;
            const std::string ours = read_whole_file(dir_ / "o.bgd");
            const std::string theirs = read_whole_file(dir_ / "c.bgd");
            // Bytes 4 and 5 are the size and everything from byte 8 on the entries. Bytes 6 and 7
            // must be left out, because the CSV has no tile size and gets the default of 32 where
            // the map gives 8.
            EXPECT_EQ(escaped(ours.substr(4, 2) + ours.substr(8)), escaped(theirs.substr(4, 2) + theirs.substr(8)))
                << what << ": the same size and entries as Tiled's own export, imported";
        }
    }
}

// Chunks that overlap, as Tiled lays them: a later chunk's empty tile
// clears an earlier chunk's tile (Tiled's CSV of these is 0,-1,2).
TEST_F(TiledReference, OverlappingChunksLayAsTiledLaysThem)
{
    write_desert_cells();
    // The first chunk covers positions 0 to 2 and the second only position 1, where its gid is 0.
    // The tiles at both ends remain, so the crop still spans three positions.
    std::ofstream(dir_ / "o.tmx") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
                                     "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"16\" "
                                     "height=\"16\" tilewidth=\"8\" tileheight=\"8\" infinite=\"1\">\n <tileset "
                                     "firstgid=\"1\" source=\"cells.tsx\"/>\n <layer name=\"cells\" width=\"16\" "
                                     "height=\"16\">\n  <data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"3\" "
                                     "height=\"1\">1,2,3</chunk><chunk x=\"1\" y=\"0\" width=\"1\" "
                                     "height=\"1\">0</chunk></data>\n </layer>\n</map>\n";
    ASSERT_TRUE(tiled_export("csv", dir_ / "o.tmx", dir_ / "o.csv"));
    ASSERT_EQ(mapimport({"-q", "-o", "o.bgd", "o.tmx"}).status, 0);
    EXPECT_EQ(bgd_ids(read_whole_file(dir_ / "o.bgd")), csv_ids(dir_ / "o.csv"));
    // Pins what Tiled itself reads. The comparison above would also pass if both sides kept the
    // earlier tile.
    EXPECT_EQ(csv_ids(dir_ / "o.csv"), (std::vector<long>{0, -1, 2}));
}

// A JSON map of the kind early Tiled wrote, with no "type": Tiled opens it
// by its "orientation", and mapimport reads the same map.
TEST_F(TiledReference, AnOldJsonMapWithoutATypeReadsAsTiledReadsIt)
{
    // The tileset is described inside the map without an image, so no other file is needed. The
    // gids 1, 0 and 4 are the first tile, a blank and the last of the four tiles.
    std::ofstream(dir_ / "old.json") << "{\"orientation\": \"orthogonal\", \"width\": 3, \"height\": 1, "
                                        "\"tilewidth\": 8, \"tileheight\": 8, \"tilesets\": [{\"firstgid\": 1, "
                                        "\"name\": \"t\", \"tilecount\": 4, \"tilewidth\": 8, \"tileheight\": 8}], "
                                        "\"layers\": [{\"type\": \"tilelayer\", \"name\": \"cells\", \"width\": 3, "
                                        "\"height\": 1, \"data\": [1, 0, 4]}]}";
    // Tiled's conversion to TMX is its reading of the old file, and importing both files shows
    // whether mapimport understands the original alike.
    ASSERT_TRUE(tiled_export("tmx", dir_ / "old.json", dir_ / "old.tmx"));
    ASSERT_EQ(mapimport({"-q", "-o", "json.bgd", "old.json"}).status, 0);
    ASSERT_EQ(mapimport({"-q", "-o", "tmx.bgd", "old.tmx"}).status, 0);
    EXPECT_EQ(escaped(read_whole_file(dir_ / "json.bgd")), escaped(read_whole_file(dir_ / "tmx.bgd")));
}

// A JSON map from before Tiled 1.2, its properties objects of names and
// values with their types beside them (the map's, a layer's, the tiles'
// in "tileproperties", an object's): mapimport reads the tiles' ATTR
// values and the object's properties as Tiled reads them.
TEST_F(TiledReference, AnOldJsonMapsPropertiesReadAsTiledReadsThem)
{
    fs::copy_file(fs::path(GOLDEN_DIR) / "mapimport" / "formats_old_json_properties_as_objects" / "in" / "old.json",
                  dir_ / "old.json");
    std::ofstream(dir_ / "t.png", std::ios::binary) << blank_png(16, 16);  // Tiled counts the tiles from it
    ASSERT_TRUE(tiled_export("tmx", dir_ / "old.json", dir_ / "old.tmx"));
    for (const char* map : {"old.json", "old.tmx"}) {
        // Gives each input its own output names, so the second run does not overwrite what is
        // compared below. The conversion to std::string makes == compare the text and not the
        // pointers.
        const std::string stem = std::string(map) == "old.json" ? "json" : "tmx";
        const ProgramRun run =
            mapimport({"-q", "--attr-property", "solid", "--objects", stem + ".objects", "-o", stem + ".bgd", map});
        ASSERT_EQ(run.status, 0) << map << ": " << run.err;
    }
    EXPECT_EQ(escaped(read_whole_file(dir_ / "json.bgd")), escaped(read_whole_file(dir_ / "tmx.bgd")));
    // The object properties go to a file of their own, so equal BGD files alone would not show
    // that they were read alike.
    EXPECT_EQ(escaped(read_whole_file(dir_ / "json.objects")), escaped(read_whole_file(dir_ / "tmx.objects")));
}

// ---- tiledump --tiled of random BGD files.

TEST_F(TiledReference, TiledumpTiledIsReadByTiledAndImportsBackByteForByte)
{
    write_desert_cells();
    std::ofstream(dir_ / "attr.tsx") << tsx("attr");
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        const int width = 1 + static_cast<int>(random() % 60);
        const int height = 1 + static_cast<int>(random() % 40);
        // Six rounds go through each value twice: 0 has no ATTR block, 0x40 has one of one-byte
        // entries and 0xC0 one of two-byte entries.
        const int flags = round % 3 == 0 ? 0 : round % 3 == 1 ? 0x40 : 0xC0;
        std::string bgd = bytes({0x23, 0, 0, flags, width, height, 1 + static_cast<int>(random() % 255),
                                 1 + static_cast<int>(random() % 255)});
        std::vector<long> ids;
        // The index is drawn even for a blank, so each position uses two draws. It stays at 254 or
        // below, and ids records the same cells as Tiled should list them.
        for (int i = 0; i < width * height; ++i) {
            const bool blank = random() % 5 == 0;
            const int index = static_cast<int>(random() % 255);
            bgd += blank ? bytes({0xFF, 0xFF}) : bytes({index, 0});
            ids.push_back(blank ? -1 : index);
        }
        // The ATTR block comes after all the cells, hence a second loop, which does not run at all
        // when flags is 0.
        for (int i = 0; flags && i < width * height; ++i)
            bgd +=
                flags == 0xC0 ? bytes({static_cast<int>(random() % 700), 0}) : bytes({static_cast<int>(random() % 2)});
        std::ofstream(dir_ / "r.bgd", std::ios::binary) << bgd;
        for (const char* out : {"r.tmx", "r.tmj"}) {
            const ProgramRun dump = run_program(
                TILEDUMP_PATH, {"--tiled", "-o", out, "--tileset", "cells.tsx", "--attr-tileset", "attr.tsx", "r.bgd"},
                dir_);
            ASSERT_EQ(dump.status, 0) << dump.err << " round " << round;
            ASSERT_TRUE(tiled_export("csv", dir_ / out, dir_ / "e.csv")) << out;
            // Only a file with ATTR entries gives a second layer and so a CSV for each. This test
            // of existence depends on the removal at the end of the loop.
            const bool two_layers = fs::exists(dir_ / "e_cells.csv");
            EXPECT_EQ(csv_ids(two_layers ? dir_ / "e_cells.csv" : dir_ / "e.csv"), ids) << out << " round " << round;
            ASSERT_TRUE(tiled_export("json", dir_ / out, dir_ / "e.json")) << out;
            const json read = json::parse(read_whole_file(dir_ / "e.json"));
            // Taking off the first gid of 1 turns an empty 0 into -1, the CSV's mark for a blank,
            // so both exports can be held against the same ids.
            std::vector<long> from_json;
            for (const json& gid : read["layers"][0]["data"])
                from_json.push_back(gid.get<long>() - 1);
            EXPECT_EQ(from_json, ids) << out << " round " << round;
            // No ATTR option is passed, so the written map alone must lead mapimport back to the
            // same header, cells and ATTR block.
            const ProgramRun back = mapimport({"-q", "-o", "back.bgd", out});
            ASSERT_EQ(back.status, 0) << back.err;
            EXPECT_EQ(escaped(read_whole_file(dir_ / "back.bgd")), escaped(bgd)) << out << " round " << round;
            // A round with ATTR leaves e_cells.csv behind, and the next round without ATTR would
            // take it for its own.
            for (const char* stale : {"e.csv", "e_cells.csv", "e_attr.csv"})
                fs::remove(dir_ / stale);
        }
    }
}
}  // namespace
