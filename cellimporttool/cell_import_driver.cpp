// cellimport's options, files and messages around the core.
#include "cellimporttool/cell_import_driver.h"

#include "cellimporttool/cell_import.h"
#include "frame/make_depfile.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/quoted_text.h"
#include "frame/unix_program.h"
#include "picture/png_codec.h"
#include "picture/texture_pack.h"
#include "picture/texture_pages.h"
#include "tiledfiles/listed_tilesets.h"
#include "tiledfiles/tiled_files.h"
#include "tiledfiles/tileset_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
// Turns a command line into a cell description and, on request, a packed texture and a depfile. A
// run gathers the tilesets, image sizes, cells and input names, checks that they fit one CEL file,
// packs the pixels if asked, and then has the core make the text. The cells point into the vectors
// of tilesets and images that the run owns, so those must not grow or move once the cells exist.
// Packing comes before the text, which reads the places it leaves in the cells. Outputs are
// written last, so a refused tile changes no file.
enum class Action { help, version, output, cell_list, pack, depfile, depfile_target, quiet };

// One table drives the parsing, the help and the option words. A new option needs an action, a row
// here and a case in take_option.
constexpr UnixOption<Action> kOptions[] = {
    {"-h", "--help", Action::help, nullptr, "print this help and end"},
    {nullptr, "--version", Action::version, nullptr, "print the version and end"},
    {"-o", "--output", Action::output, "FILE", "the cell description (default -, standard output)"},
    {nullptr, "--cell-list", Action::cell_list, "LIST",
     "in place of TILESET: the cells of mapimport's cell list, in its order, each from its own tileset"},
    {nullptr, "--pack", Action::pack, "IMAGE.png",
     "write a texture that holds each cell's pixels once, in 256 x 256 pages, and give each cell its place there "
     "(for cells cut from several images too)"},
    {nullptr, "--depfile", Action::depfile, "FILE",
     "also write a Make-style depfile: the description depends on every file read and each tileset's image"},
    {nullptr, "--depfile-target", Action::depfile_target, "NAME",
     "--depfile: what the depfile says depends on them (default: the description)"},
    {"-q", "--quiet", Action::quiet, nullptr, "say nothing when the file is written"},
};

// An empty string stands for an option that was not given, so an option with an empty value counts
// as absent. The output differs: its default is "-", standard output, and later checks compare
// with that word.
struct Request {
    bool help = false;
    bool version = false;
    bool quiet = false;
    std::string tileset;
    // Counts the plain words seen, as tileset keeps just the last one. parse needs the count to
    // tell no TILESET from two.
    int tilesets = 0;
    std::string output = "-";
    std::string cell_list;
    std::string pack;
    std::string depfile;
    std::string depfile_target;
};

void print_help()
{
    std::printf("Usage: cellimport [OPTIONS] [--] TILESET\n"
                "       cellimport [OPTIONS] --cell-list LIST\n"
                "Turns a Tiled tileset (TSX or TSJ, or the first tileset of a TMX or TMJ map)\n"
                "into a cell description as tilegen reads it: a line a tile, tpn, u and v its\n"
                "place in the 256 x 256 pages of the tileset's image, the other values its\n"
                "properties of their names.\n\n"
                "Options:\n");
    print_unix_options(kOptions, 26);
    // These statuses have to agree with run_request: a CellRefused and its own checks on the cells
    // end in kStatusRefused, a failed read or write in kStatusFailed.
    std::printf("\nExit status: 0 when the description is written, 1 when a tile does not fit a\n"
                "cell (the tile and the reason are named), 2 for bad usage or a file that\n"
                "cannot be read or parsed.\n");
}

// Stores a value and checks nothing, for the rules between options can be judged only when all
// words are in. An option given twice keeps its last value.
void take_option(Action action, const char* value, Request& request)
{
    switch (action) {
    case Action::help: request.help = true; break;
    case Action::version: request.version = true; break;
    case Action::quiet: request.quiet = true; break;
    case Action::output: request.output = value; break;
    case Action::cell_list: request.cell_list = value; break;
    case Action::pack: request.pack = value; break;
    case Action::depfile: request.depfile = value; break;
    case Action::depfile_target: request.depfile_target = value; break;
    }
}

bool parse(int argc, const char* const* argv, Request& request)
{
    const bool scanned = scan_unix_words(
        kOptions, argc, argv, [&](Action action, const char* value) { take_option(action, value, request); },
        [&](const char* word) {
            request.tileset = word;
            ++request.tilesets;
        });
    if (!scanned)
        return false;
    // Comes before the checks below, so that --help or --version works without a TILESET.
    if (request.help || request.version)
        return true;
    if (!request.cell_list.empty() && request.tilesets != 0)
        return unix_usage_error("--cell-list names the tilesets: no TILESET beside it");
    // With --cell-list the count is 0 here, as the check above has refused any other. Without it
    // exactly one is needed: 0 and 2 are both refused, each with its own message.
    if (request.cell_list.empty() && request.tilesets != 1)
        return unix_usage_error(request.tilesets == 0 ? "no TILESET given" : "one TILESET at a time");
    if (!request.depfile_target.empty() && request.depfile.empty())
        return unix_usage_error("--depfile-target goes with --depfile");
    if (request.pack == "-")
        return unix_usage_error("--pack writes a texture the description's places are in: not standard output");
    // The second half also refuses --depfile with the default output: a description on standard
    // output has no file name for the depfile's rule to start from, and this holds even where
    // --depfile-target gives one.
    if (request.depfile == "-" || (!request.depfile.empty() && request.output == "-"))
        return unix_usage_error("--depfile writes a file of what the description depends on: neither may be "
                                "standard output");
    return true;
}

// A tileset's file (the map's, then its own, for a map's tileset) and its
// image, as inputs of the description.
void add_inputs_of(const std::string& named, const std::string& image_base, const TiledTileset& tileset,
                   std::vector<std::string>& inputs)
{
    inputs.push_back(named);
    // The two names differ where a map refers to a tileset file of its own. For a map m.tmx that
    // uses t.tsx, the inputs become m.tmx, t.tsx and then the image; for a plain tileset file the
    // name goes in once.
    if (image_base != named)
        inputs.push_back(image_base);
    // An image collection depends on each tile's image.
    const std::size_t images =
        is_image_collection(tileset) ? tileset.images.size() : std::min<std::size_t>(1, tileset.images.size());
    // An image's source is written relative to the file that names it, so it is resolved against
    // image_base and not against the map.
    for (std::size_t at = 0; at < images; ++at)
        inputs.push_back(name_beside(image_base, tileset.images[at].source));
}

// The size of the one image a tileset cuts its tiles from, read from the
// image itself (the size written beside a non-PNG image), and found to be
// the tileset's; 0 x 0 for a tileset of no one image. False after a
// message: an image that cannot be read is refused, for a build would
// otherwise wait on it for ever.
bool read_image_of(const TiledTileset& tileset, const std::string& image_base, const std::string& holder,
                   TilesetImage& image)
{
    // Set before the early return, as pack_collection resolves the image of each tile against it.
    image.base = image_base;
    // For these the name stays empty and the size 0 x 0. images_used relies on the empty name to
    // pass over image collections.
    if (tileset.images.size() != 1 || is_image_collection(tileset))
        return true;
    image.name = name_beside(image_base, tileset.images.front().source);
    std::string bytes;
    std::string why;
    const WholeRead read = read_whole_file(image.name, bytes, kMaxDecodedBytes, true, &why);
    if (read != WholeRead::read) {
        unix_error(kStatusFailed,
                   tiled_file_unread(image.name + " (the image of " + holder + ")", read, why, "tileset image"));
        return false;
    }
    try {
        const PngSize size = png_size(bytes);
        image.width = static_cast<long>(size.width);
        image.height = static_cast<long>(size.height);
    } catch (const PictureError& error) {
        const TiledImage& written = tileset.images.front();
        // The message text is what tells another image format from a damaged PNG, so it must stay
        // the same as the one the PNG code throws. A damaged PNG is refused even where the tileset
        // gives a size, and another format is accepted with that size.
        const bool not_png = std::string(error.what()) == "not a PNG image";
        if (!not_png || written.width < 1 || written.height < 1) {
            unix_error(kStatusFailed, image.name + ": " + error.what() +
                                          (not_png ? ", and the tileset gives no size for it: cellimport reads the "
                                                     "size of a PNG image, or of another as its tileset gives it"
                                                   : ""));
            return false;
        }
        image.width = written.width;
        image.height = written.height;
    }
    // Where the size came from the tileset, comparing it with itself cannot fail, but the column
    // count is still tested. An image 256 pixels wide with 16 pixel tiles and no margin or spacing
    // holds 16 columns, so a tileset that says 15 is refused here by a CellRefused, not by a false
    // result.
    check_tileset_image(tileset, holder, image);
    return true;
}

// The cells to describe: every tile of the tileset, or the list's; the
// tilesets they point into are kept in `tilesets`, their images in
// `images`, the files they depend on in `inputs`. False after a message.
bool cells_of(const Request& request, std::vector<TiledTileset>& tilesets, std::vector<TilesetImage>& images,
              std::vector<CellTile>& cells, std::vector<std::string>& inputs)
{
    if (request.cell_list.empty()) {
        tilesets.resize(1);
        images.resize(1);
        std::string image_base;
        if (!read_tileset_file(request.tileset, tilesets.front(), &image_base))
            return false;
        add_inputs_of(request.tileset, image_base, tilesets.front(), inputs);
        // Must come before every_tile_of, which counts the tiles from the image's size when the
        // tileset writes no tile count.
        if (!read_image_of(tilesets.front(), image_base, request.tileset, images.front()))
            return false;
        cells = every_tile_of(tilesets.front(), request.tileset, &images.front());
        return true;
    }
    ListedTiles listed;
    if (!read_listed_tiles(request.cell_list, listed))
        return false;
    inputs.push_back(request.cell_list);
    // Sized in full at once, parallel to the listed tilesets: the same index finds a tileset and
    // its image here, in the cells below and in pack_cells.
    images.resize(listed.tilesets.size());
    for (std::size_t at = 0; at < listed.tilesets.size(); ++at) {
        const ListedTileset& tileset = listed.tilesets[at];
        // Adding may move the tilesets already in the vector, so no pointer to one is taken until
        // this loop is done.
        tilesets.push_back(tileset.tileset);
        const std::string holder = name_beside(request.cell_list, tileset.file);
        add_inputs_of(holder, tileset.image_base, tileset.tileset, inputs);
        if (!read_image_of(tileset.tileset, tileset.image_base, holder, images[at]))
            return false;
    }
    // Keeps the list's order, which becomes the cells' index order in the description. The
    // pointers go to the caller's vectors and not to listed, which ends with this function.
    for (const ListedTile& cell : listed.cells)
        cells.push_back({&tilesets[cell.tileset], cell.tile,
                         name_beside(request.cell_list, listed.tilesets[cell.tileset].file), &images[cell.tileset],
                         std::nullopt});
    return true;
}

// The images the cells are cut from, each once, in the order first used.
std::vector<std::string> images_used(const std::vector<CellTile>& cells)
{
    // Compares by name, so two tilesets cut from one image file under one name count once: cells
    // from a, b, a give a, b. Cells of an image collection have no name and add nothing.
    std::vector<std::string> names;
    for (const CellTile& cell : cells)
        if (!cell.image->name.empty() && std::find(names.begin(), names.end(), cell.image->name) == names.end())
            names.push_back(cell.image->name);
    return names;
}

// The files read: no output may be one of them, nor the depfile the output.
bool outputs_collide(const Request& request, const std::vector<std::string>& inputs)
{
    const std::string refusal = output_over_input(
        {{request.output, "the description"}, {request.pack, "the texture"}, {request.depfile, "the depfile"}}, inputs);
    if (!refusal.empty()) {
        unix_error(kStatusFailed, refusal);
        return true;
    }
    // Every pair is tried once: --pack with -o, then --depfile with -o and with --pack. An option
    // not given is passed over as the later of a pair, and standard output is no place to collide
    // with.
    const std::pair<const char*, const std::string&> named[] = {
        {"-o", request.output}, {"--pack", request.pack}, {"--depfile", request.depfile}};
    for (std::size_t i = 1; i < 3; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (!named[i].second.empty() && named[j].second != "-" &&
                same_output_place(named[i].second, named[j].second)) {
                unix_error(kStatusFailed, std::string(named[i].first) + " and " + named[j].first +
                                              " name the same file " + named[j].second);
                return true;
            }
    return false;
}

// A packed texture: its PNG bytes, and what it holds, for the summary.
struct Texture {
    // Stays empty without --pack, and write_description then neither writes nor reports it.
    std::string png;
    std::size_t rectangles = 0;
    unsigned pages = 0;
};

// The pixels of the cells of `tileset`, cut from its image as Tiled cuts
// them, each given its place in the packed texture; false after a message.
// A cell's pixels into the texture, its place kept; refused past what the
// texture holds.
void place_pixels(const std::string& pixels, CellTile& cell, TexturePacker& packer, unsigned width, unsigned height)
{
    CellPlace place;
    // The packer takes tiles of one size, the one it was made with, so callers must hand in pixels
    // of just that size. A false result means it has no room left.
    if (!packer.place(pixels, place))
        throw CellRefused(cell.holder + ": tile " + std::to_string(cell.tile) + ": the texture holds " +
                          std::to_string(packer.capacity()) + " different tiles of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels in its 32 pages, and the cells have more");
    // From here on the core uses this place instead of the tile's place in its image, and refuses
    // a tile that has a u, v or tpn property of its own.
    cell.packed = place;
}

// An image collection's tiles, each the whole of its own image as Tiled
// draws it (no colour keyed out), which is the tileset's tile size (a cell
// has one size); each image read once. False after a message.
bool pack_collection(const TiledTileset& tileset, const TilesetImage& image, std::vector<CellTile>& cells,
                     TexturePacker& packer)
{
    // Keyed by resolved name, so several tiles that share one image file cost one read and one
    // decode. It lasts for one tileset.
    std::map<std::string, RgbaImage> decoded;
    const auto width = static_cast<unsigned>(tileset.tile_width);
    const auto height = static_cast<unsigned>(tileset.tile_height);
    for (CellTile& cell : cells) {
        // Compares addresses, not contents: the tileset passed in has to be the very element the
        // cells point to, or no cell would match and none would be packed.
        if (cell.tileset != &tileset)
            continue;
        const TiledImage* own = collection_image(tileset, cell.tile);
        const std::string name = name_beside(image.base, own->source);
        auto at = decoded.find(name);
        if (at == decoded.end()) {
            std::string bytes;
            std::string why;
            const WholeRead read = read_whole_file(name, bytes, kMaxDecodedBytes, true, &why);
            if (read != WholeRead::read) {
                unix_error(kStatusFailed, tiled_file_unread(name, read, why, "tile image"));
                return false;
            }
            try {
                at = decoded.emplace(name, decode_png(bytes)).first;
            } catch (const PictureError& error) {
                unix_error(kStatusFailed, name + ": " + error.what() + ": --pack reads a PNG image's pixels");
                return false;
            }
        }
        const RgbaImage& pixels = at->second;
        // Throws rather than returning false, since the file was read well and it is the tile that
        // does not fit. With 16 x 16 tiles, an image of 16 x 32 ends the run here.
        if (pixels.width != width || pixels.height != height)
            throw CellRefused(cell.holder + ": tile " + std::to_string(cell.tile) + ": its image " + name + " is " +
                              std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
                              " pixels, not the tileset's tile size, " + std::to_string(width) + " x " +
                              std::to_string(height) + ": a cell has one size");
        const std::string cut(pixels.pixels.begin(), pixels.pixels.end());
        place_pixels(cut, cell, packer, width, height);
    }
    return true;
}

// Cuts the tiles of one tileset from its image and packs those the cells name. It returns false
// when a file cannot be read or decoded and throws CellRefused when the tiles do not fit. A
// failure may leave earlier cells with a place, which does no harm, as the run ends without
// writing.
bool pack_tileset(const TiledTileset& tileset, const TilesetImage& image, std::vector<CellTile>& cells,
                  TexturePacker& packer)
{
    if (is_image_collection(tileset))
        return pack_collection(tileset, image, cells, packer);
    if (tileset.images.size() != 1)
        throw CellRefused(cells.front().holder + ": the tileset " + in_quotes(tileset.name) +
                          " has no one image for --pack to cut its tiles from");
    std::string bytes;
    std::string why;
    const WholeRead read = read_whole_file(image.name, bytes, kMaxDecodedBytes, true, &why);
    if (read != WholeRead::read) {
        unix_error(kStatusFailed, tiled_file_unread(image.name, read, why, "tileset image"));
        return false;
    }
    SheetGrid grid;
    if (!sheet_grid_of(tileset, image.name, grid))
        return false;
    std::unique_ptr<SheetTiles> sheet;
    try {
        sheet = std::make_unique<SheetTiles>(grid, decode_png(bytes));
    } catch (const PictureError& error) {
        unix_error(kStatusFailed, image.name + ": " + error.what() + ": --pack reads a PNG image's pixels");
        return false;
    }
    // Four bytes a pixel, red, green, blue and alpha: a tile 16 pixels wide has rows of 64 bytes,
    // and 16 such rows make 1024.
    const std::size_t row_bytes = std::size_t{grid.tile_width} * 4;
    for (CellTile& cell : cells) {
        if (cell.tileset != &tileset)
            continue;
        // Starts as all zero bytes, which are clear pixels, so a row for which the sheet gives
        // null stays clear. A tile number past the image's last tile is refused later, when
        // description_of checks its place in the grid.
        std::string pixels(row_bytes * grid.tile_height, '\0');
        for (unsigned row = 0; row < grid.tile_height; ++row)
            if (const std::uint8_t* from = sheet->tile_row(cell.tile, row))
                std::memcpy(&pixels[row * row_bytes], from, row_bytes);
        place_pixels(pixels, cell, packer, grid.tile_width, grid.tile_height);
    }
    return true;
}

// Every cell's pixels packed into one texture, each tileset's image read
// in turn; false after a message.
bool pack_cells(const std::vector<TiledTileset>& tilesets, const std::vector<TilesetImage>& images,
                std::vector<CellTile>& cells, Texture& texture)
{
    // Needs at least one cell, which run_request has made sure of. It has also found all tilesets
    // to have one tile size, so the first cell's tileset speaks for every other.
    const TiledTileset& first = *cells.front().tileset;
    if (first.tile_width < 1 || first.tile_height < 1)
        throw CellRefused(cells.front().holder + ": the tileset " + in_quotes(first.name) +
                          " gives no tile size to cut its tiles by");
    // Checked before the packer is made, as a tile of 257 pixels could lie in no page of 256. A
    // tile of exactly 256 passes.
    if (first.tile_width > static_cast<long>(kPageSide) || first.tile_height > static_cast<long>(kPageSide))
        throw CellRefused(cells.front().holder + ": tiles of " + std::to_string(first.tile_width) + " x " +
                          std::to_string(first.tile_height) + " pixels are larger than a texture page (" +
                          std::to_string(kPageSide) + " x " + std::to_string(kPageSide) + ")");
    TexturePacker packer(static_cast<unsigned>(first.tile_width), static_cast<unsigned>(first.tile_height));
    // One packer serves all tilesets, so their tiles share the same pages. A tileset that no cell
    // uses is passed over, and its image need not be one whose pixels can be read.
    for (std::size_t at = 0; at < tilesets.size(); ++at)
        if (std::any_of(cells.begin(), cells.end(),
                        [&](const CellTile& cell) { return cell.tileset == &tilesets[at]; }) &&
            !pack_tileset(tilesets[at], images[at], cells, packer))
            return false;
    // Encoded once all cells are placed, so that the PNG and both counts describe the finished
    // texture.
    texture.png = encode_png(packer.texture(), PngContent::tiles);
    texture.rectangles = packer.rectangles();
    texture.pages = packer.pages();
    return true;
}

// The description (and the depfile, and the texture) put in place
// together, or none of them.
int write_description(const Request& request, const std::string& text, std::size_t cells,
                      const std::vector<std::string>& inputs, const TiledTileset& first, const Texture& texture)
{
    // The name the depfile's rule starts with: the description itself unless --depfile-target
    // names something else.
    const std::string& target = request.depfile_target.empty() ? request.output : request.depfile_target;
    if (!request.depfile.empty()) {
        // Asked before anything is written, so a name the depfile cannot take leaves no
        // description or texture without its depfile.
        const std::string refusal = depfile_refusal(target, inputs);
        if (!refusal.empty())
            return unix_error(kStatusFailed, "--depfile " + request.depfile + ": " + refusal);
    }
    const std::string depfile = make_depfile(target, inputs);
    // The description comes first, and the texture and depfile follow if asked for. The message
    // for a failure finds the file's name by its index in this list.
    std::vector<OutputBytes> outputs = {{request.output, text, request.output == "-"}};
    if (!request.pack.empty())
        outputs.push_back({request.pack, texture.png});
    if (!request.depfile.empty())
        outputs.push_back({request.depfile, depfile});
    OutputFailure failure;
    if (!write_outputs_together(outputs, failure))
        return unix_error(kStatusFailed, with_reason((failure.creating ? "cannot create " : "cannot write ") +
                                                         outputs[failure.index].name,
                                                     failure.reason));
    // With the description on standard output both summaries are left out, even for a texture
    // written to a file, as they would mix with the description's lines.
    if (!request.quiet && !request.pack.empty() && request.output != "-")
        std::printf("wrote %s: %zu %s of the cells' pixels in %u %s\n", request.pack.c_str(), texture.rectangles,
                    texture.rectangles == 1 ? "rectangle" : "rectangles", texture.pages,
                    texture.pages == 1 ? "page" : "pages");
    if (!request.quiet && request.output != "-")
        std::printf("wrote %s: %zu %s of %ld x %ld pixels\n", request.output.c_str(), cells,
                    cells == 1 ? "cell" : "cells", first.tile_width, first.tile_height);
    return kStatusDone;
}

// Without --pack the cells are cut from the tileset's image as it is: a
// colour key that Tiled takes out stays in it, and a game drawing from it
// draws those pixels. Told once an image, unless quiet.
void warn_of_colour_keys(const Request& request, const std::vector<CellTile>& cells)
{
    if (request.quiet || !request.pack.empty())
        return;
    // Holds the names already warned about, so a hundred cells cut from one image give one
    // warning.
    std::vector<std::string> told;
    for (const CellTile& cell : cells) {
        if (cell.tileset->images.size() != 1 || cell.tileset->images.front().trans.empty() ||
            std::find(told.begin(), told.end(), cell.image->name) != told.end())
            continue;
        told.push_back(cell.image->name);
        unix_warning(cell.holder + ": the image " + cell.image->name + " keeps its colour key #" +
                     cell.tileset->images.front().trans +
                     ", which Tiled draws clear: a game that draws from it draws those pixels; --pack IMAGE.png "
                     "writes a texture where they are clear");
    }
}

// Works from the cheapest checks to the costly work: read, compare sizes and images, look for
// colliding names, pack, describe, write. A false result from a helper means a message is out
// already; a CellRefused carries its message here.
int run_request(const Request& request)
{
    std::vector<TiledTileset> tilesets;
    std::vector<TilesetImage> images;
    std::vector<CellTile> cells;
    std::vector<std::string> inputs;
    std::string text;
    Texture texture;
    try {
        if (!cells_of(request, tilesets, images, cells, inputs))
            return kStatusFailed;
        // Also guards what follows, as pack_cells takes the first cell without looking. An empty
        // list or a tileset of no tiles ends here.
        if (cells.empty())
            return unix_error(kStatusRefused, (request.cell_list.empty() ? request.tileset : request.cell_list) +
                                                  ": no tile to make a cell of");
        // Looks at every listed tileset, even one that no cell uses. The message names the list
        // because a single TILESET cannot differ from itself.
        for (const TiledTileset& tileset : tilesets)
            if (tileset.tile_width != tilesets.front().tile_width ||
                tileset.tile_height != tilesets.front().tile_height)
                return unix_error(kStatusRefused,
                                  request.cell_list + ": the tilesets " + in_quotes(tilesets.front().name) + " (" +
                                      std::to_string(tilesets.front().tile_width) + " x " +
                                      std::to_string(tilesets.front().tile_height) + " pixels) and " +
                                      in_quotes(tileset.name) + " (" + std::to_string(tileset.tile_width) + " x " +
                                      std::to_string(tileset.tile_height) +
                                      " pixels) have tiles of two sizes, and a CEL file has one cell size");
        const std::vector<std::string> used = images_used(cells);
        // Cells of image collections are not counted, as images_used leaves them out. Without
        // --pack the core refuses such a cell itself, unless the tile has both a u and a v of its
        // own.
        if (used.size() > 1 && request.pack.empty())
            return unix_error(kStatusRefused, request.cell_list + ": the cells are cut from " +
                                                  std::to_string(used.size()) + " images, " + used[0] + " and " +
                                                  (used.size() == 2 ? used[1] : used[1] + " and more") +
                                                  ", and a CEL file's u and v are places in one texture: --pack "
                                                  "IMAGE.png makes one of them");
        // Needs the complete inputs, and comes before packing so that a bad output name is found
        // before any pixels are decoded.
        if (outputs_collide(request, inputs))
            return kStatusFailed;
        if (!request.pack.empty() && !pack_cells(tilesets, images, cells, texture))
            return kStatusFailed;
        // After pack_cells, as a line takes its tpn, u and v from the packed place where there is
        // one.
        text = description_of(cells);
        warn_of_colour_keys(request, cells);
    } catch (const CellRefused& refusal) {
        return unix_error(kStatusRefused, refusal.what());
    }
    // Reached only when every cell has its line. The first tileset gives the cell size for the
    // summary, which the check above has made the size of all.
    return write_description(request, text, cells.size(), inputs, tilesets.front(), texture);
}

constexpr UnixProgram<Request> kCellimport = {"cellimport", TILEWRIGHT_VERSION, parse, print_help, run_request};
}  // namespace

int run_cellimport(int argc, const char* const* argv) { return run_unix_program(kCellimport, argc, argv); }

// Taken from the same table that parse uses, so a new row shows up here without a change.
std::vector<std::string> cellimport_option_words() { return unix_option_words(kOptions); }
