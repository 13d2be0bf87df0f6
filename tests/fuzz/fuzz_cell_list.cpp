// Arbitrary bytes as a cell list: reading either fails with a message or
// gives at most a map's cells that, written as mapimport writes a list and
// read again, are the same cells.
#include "fuzz_support.h"
#include "tiled/cell_list.h"
#include "tiled/tiled_map.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ListedCell> cells;
    try {
        cells = read_cell_list(bytes, "fuzz.json");
    } catch (const TiledError& error) {
        require(!std::string(error.what()).empty(), "a refused list says nothing of why");
        return 0;
    }
    require(cells.size() <= kLargestCellList, "a list longer than a map indexes was read");
    std::string written;
    try {
        // What JSON held is UTF-8 already: every name it gave can be written.
        written = write_cell_list(cells, "fuzz.json");
    } catch (const TiledError&) {
        require(false, "a list that was read cannot be written");
    }
    require(read_cell_list(written, "fuzz.json") == cells, "a list written and read again holds other cells");
    return 0;
}
