// The tileset and its image read, the map's cells gathered, the picture
// drawn into the output.
#include "dumptool/png_export.h"

#include "dumptool/dump_reader.h"
#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "picture/map_picture.h"
#include "picture/palette.h"
#include "picture/tile_sheet.h"
#include "tiledfiles/listed_tilesets.h"
#include "tiledfiles/tiled_files.h"

#include <algorithm>
#include <memory>

namespace {
// A map's cells as the picture needs them, and with --flip-bits each
// position's flips from its ATTR entry.
class CellsPrinter : public SilentPrinter {
public:
    CellsPrinter(MapCells& into, const int (&flip_bits)[kFlipFlagCount]) : into_(into), flip_bits_(flip_bits) {}
    void header(const DumpHeader& header) override
    {
        into_.width = tw_bgd_width(header.bytes);
        into_.height = tw_bgd_height(header.bytes);
        into_.cell_width = tw_bgd_cell_width(header.bytes);
        into_.cell_height = tw_bgd_cell_height(header.bytes);
        into_.cells.reserve(tw_bgd_positions(header.bytes));
    }
    void entry(unsigned, unsigned, unsigned entry) override
    {
        into_.cells.push_back(tw_bgd_is_blank(entry) ? kNoCell : static_cast<std::uint16_t>(entry));
    }
    bool wants_attr_entries() const override { return flip_bits_[0] >= 0; }
    void attr_entry(std::size_t index, unsigned value) override
    {
        static constexpr std::uint8_t kDrawnAs[kFlipFlagCount] = {kDrawFlipHorizontal, kDrawFlipVertical,
                                                                  kDrawFlipDiagonal};
        into_.flips.resize(into_.cells.size(), 0);
        for (int flag = 0; flag < kFlipFlagCount && index < into_.flips.size(); ++flag)
            if (value & (1u << flip_bits_[flag]))
                into_.flips[index] |= kDrawnAs[flag];
    }

private:
    MapCells& into_;
    const int (&flip_bits_)[kFlipFlagCount];
};

// What --flip-bits needs of the map: its ATTR entries, and square tiles
// where one is flipped diagonally; 0, or the status after a message.
int refuse_undrawable_flips(const PngRequest& request, const MapCells& map, const TileSource& tiles)
{
    if (request.flip_bits[0] < 0)
        return 0;
    if (map.flips.empty())
        return unix_error(kStatusRefused, request.file + " cannot be shown: --flip-bits reads the flips from its "
                                                         "ATTR entries, and it has none");
    const bool diagonal = std::any_of(map.flips.begin(), map.flips.end(),
                                      [](std::uint8_t flips) { return (flips & kDrawFlipDiagonal) != 0; });
    if (diagonal && tiles.tile_width() != tiles.tile_height())
        return unix_error(kStatusRefused, request.file +
                                              " cannot be shown: a tile flipped diagonally is drawn "
                                              "turned, which tiles of " +
                                              std::to_string(tiles.tile_width()) + " x " +
                                              std::to_string(tiles.tile_height()) + " pixels cannot be");
    return 0;
}

// What the tileset says of its one image, checked; false after a message.
bool sheet_grid_of(const TiledTileset& tileset, const std::string& name, SheetGrid& grid)
{
    if (tileset.images.size() != 1) {
        unix_error(kStatusFailed, name + (tileset.images.empty() ? " has no image: --png draws from a tileset's image"
                                                                 : " has several images: --png draws from one"));
        return false;
    }
    if (tileset.tile_width < 1 || tileset.tile_height < 1 || tileset.tile_width > 65535 ||
        tileset.tile_height > 65535 || tileset.spacing < 0 || tileset.margin < 0 || tileset.spacing > 65535 ||
        tileset.margin > 65535) {
        unix_error(kStatusFailed, name + " has no usable tile size, spacing or margin");
        return false;
    }
    grid.tile_width = static_cast<unsigned>(tileset.tile_width);
    grid.tile_height = static_cast<unsigned>(tileset.tile_height);
    grid.spacing = static_cast<unsigned>(tileset.spacing);
    grid.margin = static_cast<unsigned>(tileset.margin);
    grid.offset_x = static_cast<int>(std::max(-65535L, std::min(tileset.offset_x, 65535L)));
    grid.offset_y = static_cast<int>(std::max(-65535L, std::min(tileset.offset_y, 65535L)));
    grid.tile_count = tileset.tile_count;
    const std::string& trans = tileset.images.front().trans;
    if (!trans.empty()) {
        grid.key = parse_trans_colour(trans);
        if (!grid.key) {
            unix_error(kStatusFailed, name + ": the image's trans colour " + in_quotes(trans) + " is not rrggbb");
            return false;
        }
    }
    return true;
}

// A tileset and its image as tiles; null after a message. The image is
// named relative to `image_base`.
std::unique_ptr<SheetTiles> sheet_of(const TiledTileset& tileset, const std::string& image_base,
                                     const std::string& name, const std::string& output)
{
    SheetGrid grid;
    if (!sheet_grid_of(tileset, name, grid))
        return nullptr;
    // The image is named relative to the tileset's own file (the map's, for
    // a tileset a map holds).
    const std::string image_name = name_beside(image_base, tileset.images.front().source);
    if (same_existing_file(image_name, output)) {
        unix_error(kStatusFailed, output + " is " + image_name + " itself: the picture would replace it");
        return nullptr;
    }
    std::string image_bytes;
    // Named inside the tileset: a regular file only, and no larger than the
    // largest image that may be decoded (an encoded image is smaller).
    std::string why;
    const WholeRead read = read_whole_file(image_name, image_bytes, kMaxDecodedBytes, true, &why);
    if (read != WholeRead::read) {
        const std::string image = image_name + " (the image of " + name + ")";
        unix_error(kStatusFailed, read == WholeRead::too_large
                                      ? image + " is larger than " + std::to_string(kMaxDecodedBytes) +
                                            " bytes, more than any image that is drawn from"
                                      : with_reason(image + " cannot be read", why));
        return nullptr;
    }
    try {
        return std::make_unique<SheetTiles>(grid, decode_png(image_bytes));
    } catch (const PictureError& error) {
        unix_error(kStatusFailed, image_name + ": " + error.what());
        return nullptr;
    }
}

// The tileset file `name` (or a map's first tileset) as tiles; null after
// a message.
std::unique_ptr<SheetTiles> load_sheet(const std::string& name, const std::string& output)
{
    TiledTileset tileset;
    std::string image_base;
    if (!read_tileset_file(name, tileset, &image_base))
        return nullptr;
    return sheet_of(tileset, image_base, name, output);
}

// The cells of a cell list, each drawn from its own tileset's sheet; all
// the sheets have tiles of one size and offset. Past the list, a marked tile.
class ListedSheets : public TileSource {
public:
    ListedSheets(std::vector<std::unique_ptr<SheetTiles>> sheets, std::vector<ListedTile> cells)
        : sheets_(std::move(sheets)), cells_(std::move(cells)),
          marks_(sheets_.front()->tile_width(), sheets_.front()->tile_height(), 0)
    {
    }
    unsigned tile_width() const override { return sheets_.front()->tile_width(); }
    unsigned tile_height() const override { return sheets_.front()->tile_height(); }
    int offset_x() const override { return sheets_.front()->offset_x(); }
    int offset_y() const override { return sheets_.front()->offset_y(); }
    const std::uint8_t* tile_row(unsigned index, unsigned row) override
    {
        if (index >= cells_.size())
            return marks_.tile_row(index, row);
        return sheets_[cells_[index].tileset]->tile_row(cells_[index].tile, row);
    }
    unsigned tile_count() const { return static_cast<unsigned>(cells_.size()); }

private:
    std::vector<std::unique_ptr<SheetTiles>> sheets_;
    std::vector<ListedTile> cells_;
    NumberedTiles marks_;
};

// The tilesets of a cell list as one source of tiles; null after a message.
std::unique_ptr<ListedSheets> load_listed_sheets(const PngRequest& request)
{
    ListedTiles listed;
    if (!read_listed_tiles(request.cell_list, listed))
        return nullptr;
    if (listed.tilesets.empty()) {
        unix_error(kStatusFailed, request.cell_list + " lists no cell to draw");
        return nullptr;
    }
    std::vector<std::unique_ptr<SheetTiles>> sheets;
    for (const ListedTileset& tileset : listed.tilesets) {
        const std::string name = name_beside(request.cell_list, tileset.file);
        sheets.push_back(sheet_of(tileset.tileset, tileset.image_base, name, request.output));
        if (!sheets.back())
            return nullptr;
        const SheetTiles& first = *sheets.front();
        if (sheets.back()->tile_width() != first.tile_width() || sheets.back()->tile_height() != first.tile_height() ||
            sheets.back()->offset_x() != first.offset_x() || sheets.back()->offset_y() != first.offset_y()) {
            unix_error(kStatusFailed, request.cell_list + ": the tilesets " + listed.tilesets.front().file + " and " +
                                          tileset.file +
                                          " have tiles of other sizes or offsets, which one map "
                                          "cannot be drawn with");
            return nullptr;
        }
    }
    return std::make_unique<ListedSheets>(std::move(sheets), std::move(listed.cells));
}

// Cells past the tileset (or the cell list): told once, with how many there
// are; 0 when none.
int report_marked_cells(const PngRequest& request, const MapCells& map, unsigned tile_count)
{
    const std::string& source = request.cell_list.empty() ? request.tileset : request.cell_list;
    std::size_t marked = 0;
    std::size_t first = 0;
    for (std::size_t at = 0; at < map.cells.size(); ++at)
        if (map.cells[at] != kNoCell && map.cells[at] >= tile_count && marked++ == 0)
            first = at;
    if (marked == 0)
        return 0;
    return unix_error(kStatusRefused,
                      request.file + ": the cell index " + formatted("%02X", map.cells[first]) + " at (" +
                          std::to_string(first % map.width) + ", " + std::to_string(first / map.width) +
                          ") is past the " + std::to_string(tile_count) +
                          (request.cell_list.empty() ? " tiles" : " cells") + " of " + source + " (" +
                          std::to_string(marked) + (marked == 1 ? " position" : " positions") + "), drawn marked");
}

int write_picture(const std::string& output, const MapCells& map, TileSource& tiles, PngContent content)
{
    OutputFile out;
    if (!out.create(output))
        return unix_error(kStatusFailed, with_reason("cannot create " + output, out.failure_reason()));
    PngRowWriter writer;
    const ByteSink sink = [&out](const std::uint8_t* bytes, std::size_t count) {
        out.write(bytes, count);  // a failure is told by commit
        return true;
    };
    bool written = writer.begin(map.width * map.cell_width, map.height * map.cell_height, content, sink) &&
                   draw_map(map, tiles, [&writer](const std::uint8_t* row) { return writer.write_row(row); });
    if (!written || !writer.complete() || !out.commit())
        return unix_error(kStatusFailed, with_reason("cannot write " + output,
                                                     writer.error().empty() ? out.failure_reason() : writer.error()));
    return 0;
}
}  // namespace

int export_png(const PngRequest& request, ByteSource& input)
{
    for (const std::string& source : {request.tileset, request.cell_list})
        if (!source.empty() && same_existing_file(source, request.output))
            return unix_error(kStatusFailed,
                              request.output + " is " + source + " itself: the picture would replace it");
    std::unique_ptr<SheetTiles> sheet;
    std::unique_ptr<ListedSheets> listed;
    if (!request.tileset.empty() && !(sheet = load_sheet(request.tileset, request.output)))
        return kStatusFailed;
    if (!request.cell_list.empty() && !(listed = load_listed_sheets(request)))
        return kStatusFailed;

    MapCells map;
    CellsPrinter printer(map, request.flip_bits);
    if (const int status =
            refuse_unshowable_map(request.file, read_dump(input, printer), "--png draws BGD maps", kStatusRefused))
        return status;
    if (map.cells.empty())
        return unix_error(kStatusRefused, request.file + " cannot be shown: a map of no positions makes no picture");

    TileSource* drawn = sheet ? static_cast<TileSource*>(sheet.get()) : listed.get();
    if (map.cell_width == 0)
        map.cell_width = drawn ? drawn->tile_width() : kZeroCellDrawnAs;
    if (map.cell_height == 0)
        map.cell_height = drawn ? drawn->tile_height() : kZeroCellDrawnAs;
    std::unique_ptr<TileSource> numbered;
    if (!drawn) {
        numbered = std::make_unique<NumberedTiles>(map.cell_width, map.cell_height);
        drawn = numbered.get();
    }

    if (const int status = refuse_undrawable_flips(request, map, *drawn))
        return status;
    const int marked = sheet    ? report_marked_cells(request, map, sheet->tile_count())
                       : listed ? report_marked_cells(request, map, listed->tile_count())
                                : 0;
    if (const int status =
            write_picture(request.output, map, *drawn, numbered ? PngContent::flat_colours : PngContent::tiles))
        return status;
    return marked;
}
