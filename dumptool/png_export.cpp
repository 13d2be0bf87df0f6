// The tileset and its image read, the map's cells gathered, the picture
// drawn into the output.
#include "dumptool/png_export.h"

#include "dumptool/cel_png_export.h"
#include "dumptool/dump_reader.h"
#include "dumptool/objects_dump.h"
#include "dumptool/picture_files.h"
#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "picture/attr_overlay.h"
#include "picture/cell_tiles.h"
#include "picture/map_picture.h"
#include "picture/object_overlay.h"
#include "picture/palette.h"
#include "picture/tile_sheet.h"
#include "tiledfiles/listed_tilesets.h"
#include "tiledfiles/tiled_files.h"
#include "tiledfiles/tileset_sheet.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {
// What a picture needs of the file: a map's cells (and with --flip-bits or
// --attr its ATTR entries), or a CEL file's places.
struct PictureInput {
    DumpHeader header;
    MapCells map;
    std::vector<std::uint16_t> attr;
    std::vector<CellPlace> places;
};

class PictureReader : public SilentPrinter {
public:
    PictureReader(PictureInput& into, bool wants_attr) : into_(into), wants_attr_(wants_attr) {}
    void header(const DumpHeader& header) override
    {
        into_.header = header;
        if (header.format != DumpFormat::bgd)
            return;
        into_.map.width = tw_bgd_width(header.bytes);
        into_.map.height = tw_bgd_height(header.bytes);
        into_.map.cell_width = tw_bgd_cell_width(header.bytes);
        into_.map.cell_height = tw_bgd_cell_height(header.bytes);
        into_.map.cells.reserve(tw_bgd_positions(header.bytes));
    }
    void record(unsigned, const tw_cell& cell) override { into_.places.push_back({cell.u, cell.v, cell.tpn}); }
    void entry(unsigned, unsigned, unsigned entry) override
    {
        into_.map.cells.push_back(tw_bgd_is_blank(entry) ? kNoCell : static_cast<std::uint16_t>(entry));
    }
    bool wants_attr_entries() const override { return wants_attr_; }
    void attr_entry(std::size_t, unsigned value) override { into_.attr.push_back(static_cast<std::uint16_t>(value)); }

private:
    PictureInput& into_;
    bool wants_attr_;
};

// Each position's flips, from the bits --flip-bits names in its ATTR entry.
std::vector<std::uint8_t> flips_of(const std::vector<std::uint16_t>& attr, const FlipBits& flip_bits)
{
    static constexpr std::uint8_t kDrawnAs[kFlipFlagCount] = {kDrawFlipHorizontal, kDrawFlipVertical,
                                                              kDrawFlipDiagonal};
    std::vector<std::uint8_t> flips(attr.size(), 0);
    for (std::size_t at = 0; at < attr.size(); ++at)
        for (int flag = 0; flag < kFlipFlagCount; ++flag)
            if (attr[at] & (1u << flip_bits.bit(flag)))
                flips[at] |= kDrawnAs[flag];
    return flips;
}

// The ATTR values as --attr shows them: without the bits of the flips.
AttrValues attr_values_of(const PictureInput& input, const FlipBits& flip_bits)
{
    AttrValues values;
    values.digits = (tw_flags(input.header.bytes) & TW_FLAG_ATL) ? 4 : 2;
    const std::uint32_t flips = flip_bits.attr_mask();
    for (const std::uint16_t value : input.attr)
        values.values.push_back(static_cast<std::uint16_t>(value & ~flips));
    return values;
}

// Square tiles where one is flipped diagonally; 0, or the status after a
// message.
int refuse_undrawable_flips(const PngRequest& request, const MapCells& map, const TileSource& tiles)
{
    if (!request.flip_bits.keeps())
        return 0;
    for (std::size_t at = 0; at < map.flips.size(); ++at) {
        const std::uint16_t cell = map.cells[at];
        if (cell == kNoCell || !(map.flips[at] & kDrawFlipDiagonal) || tiles.width_of(cell) == tiles.height_of(cell))
            continue;
        return unix_error(kStatusRefused, request.file +
                                              " cannot be shown: a tile flipped diagonally is drawn "
                                              "turned, which tiles of " +
                                              std::to_string(tiles.width_of(cell)) + " x " +
                                              std::to_string(tiles.height_of(cell)) + " pixels cannot be");
    }
    return 0;
}

// An image collection as one sheet: each tile's image as it is (Tiled
// keys no colour out of a tile's own image) at its id's place in a grid of
// 256 columns, the ids it lacks clear as Tiled leaves them. Its tiles are of the tileset's one size (a
// cell has one) and their ids below 65536; null after a message.
std::unique_ptr<SheetTiles> collection_sheet(const TiledTileset& tileset, const std::string& image_base,
                                             const std::string& name, const std::string& output)
{
    constexpr std::uint32_t kColumns = 256;
    constexpr std::uint32_t kLargestId = 65535;
    if (tileset.tile_width < 1 || tileset.tile_height < 1 || tileset.tile_width > 4096 || tileset.tile_height > 4096) {
        unix_error(kStatusFailed, name + " has no usable tile size");
        return nullptr;
    }
    if (tileset.collection_ids.back() > kLargestId) {
        unix_error(kStatusFailed, name + " has the tile id " + std::to_string(tileset.collection_ids.back()) +
                                      ": --png draws an image collection's ids up to " + std::to_string(kLargestId));
        return nullptr;
    }
    SheetGrid grid;
    grid.tile_width = static_cast<unsigned>(tileset.tile_width);
    grid.tile_height = static_cast<unsigned>(tileset.tile_height);
    grid.offset_x = static_cast<int>(std::max(-65535L, std::min(tileset.offset_x, 65535L)));
    grid.offset_y = static_cast<int>(std::max(-65535L, std::min(tileset.offset_y, 65535L)));
    grid.tile_count = tileset.collection_ids.back() + 1;
    const std::uint32_t rows = grid.tile_count / kColumns + 1;
    RgbaImage sheet;
    sheet.width = kColumns * grid.tile_width;
    sheet.height = rows * grid.tile_height;
    sheet.pixels.assign(std::size_t{sheet.width} * sheet.height * 4, 0);
    for (std::size_t at = 0; at < tileset.images.size(); ++at) {
        const TiledImage& own = tileset.images[at];
        const std::string image_name = name_beside(image_base, own.source);
        RgbaImage image;
        if (!read_image_file(image_name, image_name + " (the image of a tile of " + name + ")", output, image))
            return nullptr;
        if (image.width != grid.tile_width || image.height != grid.tile_height) {
            unix_error(kStatusFailed, name + ": the tile " + std::to_string(own.tile) + "'s image " + image_name +
                                          " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                          " pixels: --png draws an image collection whose tiles are " +
                                          std::to_string(grid.tile_width) + " x " + std::to_string(grid.tile_height) +
                                          ", its tile size");
            return nullptr;
        }
        const auto id = static_cast<std::uint32_t>(own.tile);
        const std::size_t left = std::size_t{id % kColumns} * grid.tile_width;
        const std::size_t top = std::size_t{id / kColumns} * grid.tile_height;
        const std::size_t row_bytes = std::size_t{image.width} * 4;
        for (std::uint32_t y = 0; y < image.height; ++y)
            std::copy_n(&image.pixels[y * row_bytes], row_bytes, &sheet.pixels[((top + y) * sheet.width + left) * 4]);
    }
    return std::make_unique<SheetTiles>(grid, std::move(sheet));
}

// A tileset and its image as tiles; null after a message. The image is
// named relative to `image_base`.
std::unique_ptr<SheetTiles> sheet_of(const TiledTileset& tileset, const std::string& image_base,
                                     const std::string& name, const std::string& output)
{
    if (is_image_collection(tileset))
        return collection_sheet(tileset, image_base, name, output);
    SheetGrid grid;
    if (!sheet_grid_of(tileset, name, grid))
        return nullptr;
    // The image is named relative to the tileset's own file (the map's, for
    // a tileset a map holds), and only a regular file is taken.
    const std::string image_name = name_beside(image_base, tileset.images.front().source);
    RgbaImage image;
    if (!read_image_file(image_name, image_name + " (the image of " + name + ")", output, image))
        return nullptr;
    return std::make_unique<SheetTiles>(grid, std::move(image));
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

// The cells of a cell list, each drawn from its own tileset's sheet, of
// its size and offset, as Tiled draws a map of tilesets of several sizes.
// Past the list, a marked tile of the first sheet's size.
class ListedSheets : public TileSource {
public:
    ListedSheets(std::vector<std::unique_ptr<SheetTiles>> sheets, std::vector<ListedTile> cells)
        : sheets_(std::move(sheets)), cells_(std::move(cells)),
          marks_(sheets_.front()->tile_width(), sheets_.front()->tile_height(), 0)
    {
        for (const auto& sheet : sheets_) {
            widest_ = std::max(widest_, sheet->tile_width());
            tallest_ = std::max(tallest_, sheet->tile_height());
            most_offset_y_ = std::max(most_offset_y_, sheet->offset_y());
            least_offset_y_ = std::min(least_offset_y_, sheet->offset_y());
        }
    }
    unsigned tile_width() const override { return widest_; }
    unsigned tile_height() const override { return tallest_; }
    int offset_x() const override { return sheets_.front()->offset_x(); }
    int offset_y() const override { return most_offset_y_; }
    int least_offset_y() const override { return least_offset_y_; }
    unsigned width_of(unsigned index) const override { return sheet_of_cell(index).tile_width(); }
    unsigned height_of(unsigned index) const override { return sheet_of_cell(index).tile_height(); }
    int offset_x_of(unsigned index) const override { return sheet_of_cell(index).offset_x(); }
    int offset_y_of(unsigned index) const override { return sheet_of_cell(index).offset_y(); }
    const std::uint8_t* tile_row(unsigned index, unsigned row) override
    {
        if (index >= cells_.size())
            return marks_.tile_row(index, row);
        return sheets_[cells_[index].tileset]->tile_row(cells_[index].tile, row);
    }
    unsigned tile_count() const { return static_cast<unsigned>(cells_.size()); }

private:
    // A cell past the list is a mark of the first sheet's size.
    const SheetTiles& sheet_of_cell(unsigned index) const
    {
        return *sheets_[index < cells_.size() ? cells_[index].tileset : 0];
    }
    std::vector<std::unique_ptr<SheetTiles>> sheets_;
    std::vector<ListedTile> cells_;
    NumberedTiles marks_;
    unsigned widest_ = 0;
    unsigned tallest_ = 0;
    int most_offset_y_ = std::numeric_limits<int>::min();
    int least_offset_y_ = std::numeric_limits<int>::max();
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
    }
    return std::make_unique<ListedSheets>(std::move(sheets), std::move(listed.cells));
}

// The positions of the map whose cell `holds`: how many, and the first.
struct Positions {
    std::size_t count = 0;
    std::size_t first = 0;
};
template <typename Holds> Positions positions_where(const MapCells& map, Holds holds)
{
    Positions found;
    for (std::size_t at = 0; at < map.cells.size(); ++at)
        if (map.cells[at] != kNoCell && holds(map.cells[at]) && found.count++ == 0)
            found.first = at;
    return found;
}

// "the cell index NN at (X, Y)" (or "the cell"), of the first position.
std::string first_position(const MapCells& map, const Positions& found, const char* cell)
{
    return std::string(cell) + " " + formatted("%02X", map.cells[found.first]) + " at (" +
           std::to_string(found.first % map.width) + ", " + std::to_string(found.first / map.width) + ")";
}

std::string positions_counted(const Positions& found)
{
    return " (" + std::to_string(found.count) + (found.count == 1 ? " position" : " positions") + ")";
}

// Cells past the tileset (or the cell list, or the CEL file): told once,
// with how many there are; 0 when none.
int report_marked_cells(const PngRequest& request, const MapCells& map, unsigned tile_count)
{
    const std::string& source = !request.cell_list.empty() ? request.cell_list
                                : !request.cells.empty()   ? request.cells
                                                           : request.tileset;
    const Positions marked = positions_where(map, [tile_count](std::uint16_t cell) { return cell >= tile_count; });
    if (marked.count == 0)
        return 0;
    return unix_error(kStatusRefused, request.file + ": " + first_position(map, marked, "the cell index") +
                                          " is past the " + std::to_string(tile_count) +
                                          (request.tileset.empty() ? " cells" : " tiles") + " of " + source +
                                          positions_counted(marked) + ", drawn marked");
}

// The CEL file and image of --cells and --image as tiles of the CEL file's
// cell size (the map's where that is 0); null after a message.
std::unique_ptr<CellTiles> load_cell_tiles(const PngRequest& request, const MapCells& map, int& status)
{
    return read_cell_tiles(request.file, request.cells, request.image, request.output,
                           {map.cell_width, map.cell_height}, status);
}

// Positions whose cell reaches past the image: told once, drawn clear
// there; 0 when none.
int report_cells_past_image(const PngRequest& request, const MapCells& map, const CellTiles& tiles)
{
    const std::vector<CellPlace>& places = tiles.places();
    const RgbaImage& image = tiles.image();
    const Positions past = positions_where(map, [&](std::uint16_t cell) {
        return cell < places.size() &&
               reaches_past(places[cell], tiles.tile_width(), tiles.tile_height(), image.width, image.height);
    });
    if (past.count == 0)
        return 0;
    const CellPlace& place = places[map.cells[past.first]];
    return unix_error(kStatusRefused, request.file + ": " + first_position(map, past, "the cell") + " reaches past " +
                                          request.image + " (" + std::to_string(image.width) + " x " +
                                          std::to_string(image.height) + " pixels) from u " + std::to_string(place.u) +
                                          ", v " + std::to_string(place.v) + page_named(place) +
                                          positions_counted(past) + ", drawn clear past it");
}
// Where a picture's tiles come from: a tileset's image or a cell list's
// (read before the map), the cells' places in an image (once the map is
// read), or numbered; with how many tiles it holds.
struct TileChoice {
    std::unique_ptr<TileSource> tiles;
    unsigned count = 0;        // the tiles it holds; 0 when numbered
    CellTiles* cut = nullptr;  // the cells', for the places past the image
    bool numbered = false;
};

// The tiles of --tileset or --cell-list; false after a message.
bool choose_tileset_tiles(const PngRequest& request, TileChoice& choice)
{
    if (!request.tileset.empty()) {
        std::unique_ptr<SheetTiles> sheet = load_sheet(request.tileset, request.output);
        if (!sheet)
            return false;
        choice.count = sheet->tile_count();
        choice.tiles = std::move(sheet);
    } else if (!request.cell_list.empty()) {
        std::unique_ptr<ListedSheets> listed = load_listed_sheets(request);
        if (!listed)
            return false;
        choice.count = listed->tile_count();
        choice.tiles = std::move(listed);
    }
    return true;
}

// The cells' places with --cells, or else numbered tiles where no tileset
// gave any, and the map's cell size where it has none; 0, or the status
// after a message.
int choose_map_tiles(const PngRequest& request, MapCells& map, TileChoice& choice)
{
    if (!request.cells.empty()) {
        int status = 0;
        std::unique_ptr<CellTiles> cut = load_cell_tiles(request, map, status);
        if (!cut)
            return status;
        choice.count = cut->cell_count();
        choice.cut = cut.get();
        choice.tiles = std::move(cut);
    }
    if (map.cell_width == 0)
        map.cell_width = choice.tiles ? choice.tiles->tile_width() : kZeroCellDrawnAs;
    if (map.cell_height == 0)
        map.cell_height = choice.tiles ? choice.tiles->tile_height() : kZeroCellDrawnAs;
    if (!choice.tiles) {
        choice.tiles = std::make_unique<NumberedTiles>(map.cell_width, map.cell_height);
        choice.numbered = true;
    }
    return 0;
}

// The map as the picture shows it: refused where it cannot be shown, its
// flips read from the ATTR bits; 0, or the status after a message.
int refuse_unshowable_picture(const PngRequest& request, const DumpOutcome& outcome, PictureInput& read)
{
    if (!request.image.empty() && request.cells.empty())
        return unix_error(kStatusFailed, request.file + " is a BGD map: --image draws it with --cells CEL");
    if (read.map.cells.empty())
        return unix_error(kStatusRefused, request.file + " cannot be shown: a map of no positions makes no picture");
    if (request.attr && read.attr.empty())
        return unix_error(kStatusRefused,
                          request.file + " cannot be shown: --attr lays its ATTR entries over it, and it has none");
    const std::string flips_unread = flip_bits_refusal(outcome.header, !read.attr.empty(), request.flip_bits);
    if (!flips_unread.empty())
        return unix_error(kStatusRefused, request.file + " cannot be shown: " + flips_unread);
    if (request.flip_bits.keeps())
        read.map.flips = flips_of(read.attr, request.flip_bits);
    return 0;
}

// The picture written row by row, after what it marks is told; its status.
int write_map_picture(const PngRequest& request, const PictureInput& read, const TileChoice& choice)
{
    const MapCells& map = read.map;
    if (const int status = refuse_undrawable_flips(request, map, *choice.tiles))
        return status;
    int marked = choice.numbered ? 0 : report_marked_cells(request, map, choice.count);
    if (choice.cut && report_cells_past_image(request, map, *choice.cut))
        marked = kStatusRefused;
    const AttrValues attr = request.attr ? attr_values_of(read, request.flip_bits) : AttrValues{};
    const unsigned width = map.width * map.cell_width;
    ObjectDrawing objects;
    if (!request.objects.empty()) {
        std::string bytes;
        if (!read_objects_file(request.objects, bytes))
            return kStatusFailed;
        // The objects lie on the map's Tiled pixels; the picture's cells may be of another size.
        const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const double map_width = static_cast<double>(tw_objects_map_width(header));
        const double map_height = static_cast<double>(tw_objects_map_height(header));
        objects = object_drawing(bytes, map_width > 0 ? width / map_width : 1,
                                 map_height > 0 ? map.height * map.cell_height / map_height : 1);
    }
    const RowDrawing draw = [&](const PixelRowSink& sink) {
        const PixelRowSink over = request.objects.empty() ? sink : with_object_overlay(width, objects, sink);
        return draw_map(map, *choice.tiles, request.attr ? with_attr_overlay(map, attr, over) : over);
    };
    if (const int status = write_png_file(request.output, map.width * map.cell_width, map.height * map.cell_height,
                                          choice.numbered ? PngContent::flat_colours : PngContent::tiles, draw))
        return status;
    return marked;
}
}  // namespace

int export_png(const PngRequest& request, ByteSource& input)
{
    const std::string refusal = output_over_input({{request.output, "the picture"}},
                                                  {request.tileset, request.cell_list, request.cells, request.objects});
    if (!refusal.empty())
        return unix_error(kStatusFailed, refusal);
    TileChoice choice;
    if (!choose_tileset_tiles(request, choice))
        return kStatusFailed;
    PictureInput read;
    PictureReader reader(read, request.attr || request.flip_bits.keeps());
    const DumpOutcome outcome = read_dump(input, reader);
    if (const int status = refuse_unshowable_file(request.file, outcome, kStatusRefused))
        return status;
    if (outcome.header.format == DumpFormat::cel)
        return export_cel_png(request, outcome.header, read.places);
    if (const int status = refuse_unshowable_picture(request, outcome, read))
        return status;
    if (const int status = choose_map_tiles(request, read.map, choice))
        return status;
    return write_map_picture(request, read, choice);
}
