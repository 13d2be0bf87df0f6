/*
 * Reads a PNG image or a CEL file whole into memory, combines the two into the tiles a map is
 * drawn with, and writes a finished picture row by row. Each function prints its own message when
 * it fails, so a caller only passes the status on and must not print a second one. The tile reader
 * goes through both file readers, the CEL file first, because the cell size and the places to cut
 * come from it. No state is kept between calls.
 */
#include "dumptool/picture_files.h"

#include "dumptool/write_output.h"
#include "frame/input_file.h"
#include "frame/output_file.h"
#include "frame/paths.h"
#include "frame/unix_program.h"
#include "tilewright/tilewright.h"

bool read_image_file(const std::string& name, const std::string& described, const std::string& output, RgbaImage& image)
{
    // Compared before the image is read, so a command that names one file as both source and
    // result stops with the image untouched.
    const std::string refusal = output_over_input({{output, "the picture"}}, {name});
    if (!refusal.empty()) {
        unix_error(kStatusFailed, refusal);
        return false;
    }
    // No larger than the largest image that may be decoded (an encoded
    // image is smaller).
    std::string bytes;
    std::string why;
    const WholeRead read = read_whole_file(name, bytes, kMaxDecodedBytes, true, &why);
    if (read != WholeRead::read) {
        unix_error(kStatusFailed, read == WholeRead::too_large
                                      ? described + " is larger than " + std::to_string(kMaxDecodedBytes) +
                                            " bytes, more than any image that is drawn from"
                                      : with_reason(described + " cannot be read", why));
        return false;
    }
    // The decoder reports bad data by throwing; it is caught here so that callers see only the
    // bool.
    try {
        image = decode_png(bytes);
    } catch (const PictureError& error) {
        unix_error(kStatusFailed, name + ": " + error.what());
        return false;
    }
    return true;
}

// Gathers one reason in `refusal` and prints it at the end. The order of the tests matters: a BGD
// map is recognised by its first byte before the consistency check, which could only give the
// general message. An empty file skips that byte, as there is none, and is left to the check.
bool read_cel_file(const std::string& name, std::string& cel)
{
    std::string why;
    const WholeRead read = read_whole_file(name, cel, kLargestDumpFile, true, &why);
    std::string refusal;
    if (read == WholeRead::too_large)
        refusal = name + " is larger than any CEL file";
    else if (read != WholeRead::read)
        refusal = with_reason("cannot read " + name, why);
    else if (!cel.empty() && static_cast<unsigned char>(cel[0]) == TW_BGD_ID)
        refusal = name + " is a BGD map, not a CEL file: --cells names the CEL file of the map";
    else if (tw_cel_check(reinterpret_cast<const std::uint8_t*>(cel.data()), cel.size()) != TW_OK)
        refusal = name + " is not a consistent CEL file (tiledump " + name + " tells why)";
    if (!refusal.empty())
        unix_error(kStatusFailed, refusal);
    return refusal.empty();
}

int write_png_file(const std::string& output, unsigned width, unsigned height, PngContent content,
                   const RowDrawing& draw)
{
    OutputFile out;
    if (output == "-")
        out.use_standard_output();
    else if (!out.create(output))
        return unix_error(kStatusFailed, with_reason("cannot create " + output, out.failure_reason()));
    PngRowWriter writer;
    const ByteSink sink = [&out](const std::uint8_t* bytes, std::size_t count) {
        // Since the sink answers true even after a failed write, the writer carries on and the
        // error comes out at commit, which must therefore not be skipped.
        out.write(bytes, count);  // a failure is told by commit
        return true;
    };
    bool written = writer.begin(width, height, content, sink) &&
                   draw([&writer](const std::uint8_t* row) { return writer.write_row(row); });
    // The tests stop at the first failure, so commit is reached only when every row was accepted
    // and the writer has the complete picture. The writer's error is preferred as the reason; when
    // it is empty, the output file's is given.
    if (!written || !writer.complete() || !out.commit())
        return unix_error(kStatusFailed, with_reason("cannot write " + output,
                                                     writer.error().empty() ? out.failure_reason() : writer.error()));
    return 0;
}

std::unique_ptr<CellTiles> read_cell_tiles(const std::string& file, const std::string& cel_name,
                                           const std::string& image_name, const std::string& output,
                                           std::pair<unsigned, unsigned> fallback, int& status)
{
    // Set to failure at the start, so the early returns after a reader's message already carry the
    // right status; it becomes 0 only once the image is read.
    status = kStatusFailed;
    std::string cel;
    if (!read_cel_file(cel_name, cel))
        return nullptr;
    const auto* header = reinterpret_cast<const std::uint8_t*>(cel.data());
    // Width and height fall back separately: a CEL file that gives 16 x 0 with a fallback of 8 x 8
    // makes cells of 16 x 8.
    const unsigned width = tw_cel_cell_width(header) != 0 ? tw_cel_cell_width(header) : fallback.first;
    const unsigned height = tw_cel_cell_height(header) != 0 ? tw_cel_cell_height(header) : fallback.second;
    if (width == 0 || height == 0) {
        status = unix_error(kStatusRefused, file + " cannot be shown: neither it nor " + cel_name +
                                                " gives its cells a size to cut from " + image_name);
        return nullptr;
    }
    std::vector<CellPlace> places;
    // Places are added in record order, so a cell's index in the CEL file is also its index in the
    // list.
    for (unsigned index = 0; index < tw_cel_count(header); ++index) {
        tw_cell cell{};
        tw_cel_record(header, cel.size(), index, &cell);
        places.push_back({cell.u, cell.v, cell.tpn});
    }
    RgbaImage image;
    if (!read_image_file(image_name, image_name, output, image))
        return nullptr;
    status = 0;
    return std::make_unique<CellTiles>(std::move(image), width, height, std::move(places));
}
