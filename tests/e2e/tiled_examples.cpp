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
    std::ofstream out(file.parent_path() / file.stem(), std::ios::binary);
    char chunk[65536];
    int got = 0;
    while ((got = gzread(in, chunk, sizeof chunk)) > 0)
        out.write(chunk, got);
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
    fs::copy(TILED_EXAMPLES_DIR, dir / "examples", fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(dir / "examples"))
        if (entry.path().extension() == ".gz" && !gunzip(entry.path()))
            return false;
    return true;
}
