// The files a picture or a check reads beside the file it is about, a PNG
// image and the CEL file of a map, each read whole to a limit and refused
// with its reason (false after the message, status 2); and the picture
// written.
#pragma once

#include "picture/cell_tiles.h"
#include "picture/map_picture.h"
#include "picture/png_codec.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

// The PNG image `name`, decoded. `described` names it in messages ("t.png",
// or "t.png (the image of t.tsx)"); `output` is the picture being made,
// which must not be the image. Only a regular file is read: a FIFO or a
// device is refused at once, never waited for or read without end.
bool read_image_file(const std::string& name, const std::string& described, const std::string& output,
                     RgbaImage& image);

// The CEL file `name`, read whole and found consistent.
bool read_cel_file(const std::string& name, std::string& cel);

// The cells of the CEL file `cel_name` cut from `image_name`, as tiles of
// the CEL file's cell size (`fallback` where it gives 0); null after a
// message, with the status (2, or 1 where no size is known; `file` is
// what is being shown).
std::unique_ptr<CellTiles> read_cell_tiles(const std::string& file, const std::string& cel_name,
                                           const std::string& image_name, const std::string& output,
                                           std::pair<unsigned, unsigned> fallback, int& status);

// The picture `output`, `width` × `height` pixels (at least 1 each), its
// rows drawn by `draw` into the sink it is given, written whole or not at
// all; 0, or 2 after a message.
using RowDrawing = std::function<bool(const PixelRowSink& sink)>;
int write_png_file(const std::string& output, unsigned width, unsigned height, PngContent content,
                   const RowDrawing& draw);
