// The image read, the cells' faults found and told, the picture drawn.
#include "dumptool/cel_png_export.h"

#include "dumptool/picture_files.h"
#include "frame/unix_program.h"
#include "tilewright/tilewright.h"

namespace {
// Only the messages are capped: a fault past the twentieth still marks its cell, so the picture
// shows it.
constexpr std::size_t kFaultsTold = 20;  // then how many more

// The index takes four hex digits once there are more than 256 cells, for every cell alike: cell
// 255 is FF among 256 and 00FF among 257.
std::string cell_named(std::size_t index, const CellPlace& place, std::size_t cells)
{
    return "the cell " + formatted(cells > 256 ? "%04X" : "%02X", static_cast<unsigned>(index)) + " at u " +
           std::to_string(place.u) + ", v " + std::to_string(place.v) + page_named(place);
}

// Each cell that overlaps another or reaches past the image, marked and
// told (the first kFaultsTold, then how many more); 0 when none.
int tell_cell_faults(const PngRequest& request, const std::vector<CellPlace>& places, unsigned width, unsigned height,
                     const RgbaImage& image, std::vector<bool>& marked)
{
    // Overlaps are marked in one go here, and the loop adds the cells that reach past the image.
    // Both index `marked` as `places` is indexed, and the drawing relies on that.
    marked = overlapping_cells(places, width, height);
    std::vector<std::string> faults;
    std::size_t more = 0;
    // Each fault's words only where it is told: finding a cell's partner
    // takes a pass over the cells.
    const auto tell = [&](const auto& fault) {
        // `fault` is called at once or not at all, so the lambdas below may hold the loop's locals
        // by reference.
        if (faults.size() < kFaultsTold)
            faults.push_back(fault());
        else
            ++more;
    };
    for (std::size_t cell = 0; cell < places.size(); ++cell) {
        const std::string named = cell_named(cell, places[cell], places.size());
        if (marked[cell])
            tell([&] {
                const std::size_t other = first_overlapping(places, cell, width, height);
                return named + " overlaps " + cell_named(other, places[other], places.size());
            });
        // Tested apart from the overlap, so a cell with both faults gives two messages and counts
        // twice towards the cap.
        if (reaches_past(places[cell], width, height, image.width, image.height)) {
            marked[cell] = true;
            tell([&] {
                return named + " reaches past " + request.image + " (" + std::to_string(image.width) + " x " +
                       std::to_string(image.height) + " pixels)";
            });
        }
    }
    for (const std::string& fault : faults)
        unix_error(kStatusRefused, request.file + ": " + fault);
    if (more != 0)
        unix_error(kStatusRefused, request.file + ": and " + std::to_string(more) + " more of the cells' faults");
    // `more` needs no test here: it grows only after `faults` has filled up to the cap.
    return faults.empty() ? 0 : kStatusRefused;
}
}  // namespace

int export_cel_png(const PngRequest& request, const DumpHeader& header, const std::vector<CellPlace>& records)
{
    // These options shape the picture of a map. They can be refused only here, since the command
    // line alone does not tell a CEL file from a BGD one.
    if (request.image.empty() || !request.tileset.empty() || !request.cell_list.empty() || !request.cells.empty() ||
        request.attr || request.flip_bits.keeps())
        return unix_error(kStatusFailed,
                          request.file + " is a CEL file: --png draws its cells over --image IMAGE.png, alone");
    const unsigned width = tw_cel_cell_width(header.bytes);
    const unsigned height = tw_cel_cell_height(header.bytes);
    if (width == 0 || height == 0)
        return unix_error(kStatusRefused, request.file + " cannot be shown: its cells are " + std::to_string(width) +
                                              " x " + std::to_string(height) + " pixels");
    RgbaImage image;
    if (!read_image_file(request.image, request.image, request.output, image))
        return kStatusFailed;
    const std::vector<CellPlace> places = places_in(image, records);
    std::vector<bool> marked;
    // A fault does not end the export: its status is held back while the picture, with the faulty
    // cells marked, is still written.
    const int faults = tell_cell_faults(request, places, width, height, image, marked);
    const CelPicture size = cel_picture_size(image, places, width, height);
    const RowDrawing draw = [&](const PixelRowSink& sink) {
        return draw_cel_picture(image, places, width, height, marked, sink);
    };
    // A failure to write comes before the faults' status. `draw` holds the image, places and marks
    // by reference, which works because it is used only within this call.
    if (const int status = write_png_file(request.output, size.width, size.height, PngContent::tiles, draw))
        return status;
    return faults;
}
