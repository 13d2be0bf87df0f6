// The create, write and commit of an export, and their messages.
#include "dumptool/write_output.h"

#include "frame/output_file.h"

#include <cstdint>
#include <cstdio>

namespace {
constexpr int kStatusFailed = 2;
}  // namespace

int write_output_text(const std::string& name, std::string_view text)
{
    OutputFile out;
    if (!out.create(name)) {
        std::fprintf(stderr, "tiledump: cannot create %s\n", name.c_str());
        return kStatusFailed;
    }
    out.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!out.commit()) {
        std::fprintf(stderr, "tiledump: cannot write %s\n", name.c_str());
        return kStatusFailed;
    }
    return 0;
}

int export_failure(const std::string& what, int status)
{
    std::fprintf(stderr, "tiledump: %s\n", what.c_str());
    return status;
}
