// Arbitrary bytes as a map: the CSV reader (by content, so others too)
// and the import behind it.
#include "fuzz_tiled_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check_tiled_map(data, size);
    return 0;
}
