/*
 * Replaces a file's whole content with the given bytes, so a reused path keeps no tail of an
 * earlier input, and aborts on a broken property.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

void write_whole_file(const fs::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void require(bool property, const char* reason)
{
    if (property)
        return;
    std::fprintf(stderr, "property broken: %s\n", reason);
    std::abort();
}
