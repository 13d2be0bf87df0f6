// The map converter, the core of mapgen, on arbitrary map bytes in memory:
// every entry follows its byte, and one "Blank..." is printed for each 255.
#include "fuzz_support.h"
#include "maptool/bgd_format.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> entries(2 * size, 0xA5);  // nothing may be left as it was
    std::string text;
    {
        ConsoleCapture console;
        convert_map_bytes(data, size, entries.data());
        text = console.text();
    }

    std::string blanks;
    for (std::size_t k = 0; k < size; ++k) {
        const unsigned entry = entries[2 * k] | entries[2 * k + 1] << 8;
        const unsigned want = data[k] == 255 ? 0xFFFFu : data[k];
        require(entry == want, "an entry does not follow its input byte");
        if (data[k] == 255)
            blanks += "Blank...";
    }
    require(text == blanks, "not one Blank... for each blank byte");
    return 0;
}
