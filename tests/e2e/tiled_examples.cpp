// Tiled headless, and its examples unpacked with zlib.
#include "tiled_examples.h"

#include "support/run_program.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// NAME.gz beside it as NAME.
bool gunzip(const fs::path& file)
{
    gzFile in = gzopen(file.string().c_str(), "rb");
    if (!in)
        return false;
    // stem() drops only the last extension, so level.tmx.gz unpacks to level.tmx.
    std::ofstream out(file.parent_path() / file.stem(), std::ios::binary);
    char chunk[65536];
    int got = 0;
    while ((got = gzread(in, chunk, sizeof chunk)) > 0)
        out.write(chunk, got);
    // gzread ends the loop with 0 at the end of the data and -1 on an error; gzclose also reports
    // a stream cut short.
    return gzclose(in) == Z_OK && got == 0;
}
}  // namespace

bool run_reference(const std::string& program, const std::vector<std::string>& args, const fs::path& dir)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // Tiled without a display
    RunOptions options;
    options.unwrapped = true;
    return run_program(program, args, dir, options).status == 0;
}

bool copy_tiled_examples(const fs::path& dir)
{
    // Throws if the copy fails, as when the files are already there; false is kept for a failed
    // unpacking.
    fs::copy(TILED_EXAMPLES_DIR, dir / "examples", fs::copy_options::recursive);
    // Unpacking adds files to the tree being walked; meeting a new level.tmx is harmless, as it no
    // longer ends in .gz.
    for (const auto& entry : fs::recursive_directory_iterator(dir / "examples"))
        if (entry.path().extension() == ".gz" && !gunzip(entry.path()))
            return false;
    return true;
}

LayerImport import_layer(const fs::path& dir, const fs::path& map, const std::string& layer, const fs::path& out)
{
    LayerImport import;
    fs::remove(dir / "cells.json");  // a layer's own numbering, not one kept from the layer before
    // One plain run and one more for each of the two options. Flags stay set, so the third run can
    // carry both.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<std::string> args = {"-q", "-l", layer, "-o", out.string()};
        if (import.flips)
            args.insert(args.end(), {"--flip-bits", "13,14,15"});
        if (import.listed)
            args.insert(args.end(), {"--cell-list", (dir / "cells.json").string()});
        args.push_back(map.string());
        import.run = run_program(MAPIMPORT_PATH, args, dir);
        // Only status 1 is taken as a refusal worth retrying.
        if (import.run.status != 1)
            break;
        if (attempt == 0)
            import.first_refusal = import.run.err;
        // An option already on is not tried again, so the same refusal twice ends the loop.
        if (!import.flips && import.run.err.find("--flip-bits H,V,D keeps") != std::string::npos)
            import.flips = true;
        else if (!import.listed && import.run.err.find("--cell-list FILE numbers") != std::string::npos)
            import.listed = true;
        else
            break;
    }
    return import;
}
