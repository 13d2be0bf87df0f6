// tiledump's pictures under what only POSIX systems have: an endless
// device as the image, and an address space cut short.
#include "e2e/png_table.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/test_text.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace png_rows;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Devices, TiledumpPngFault,
    testing::Values(
        PngFault{"image_is_an_endless_device", {{"m.bgd", kMap}, {"t.tsx", tsx(" <image source=\"/dev/zero\"/>\n")}},
                 kDraw, 2, "tiledump: /dev/zero (the image of t.tsx) cannot be read: not a regular file\n"}),
    [](const testing::TestParamInfo<PngFault>& info) { return std::string(info.param.name); });
// clang-format on

#if !defined(__SANITIZE_ADDRESS__)
// A chunk of a PNG file: length, type, data, and the CRC zlib computes.
std::string png_chunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>((data.size() >> shift) & 0xFF);
    chunk += type + data;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(chunk.data() + 4), 4 + data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>((crc >> shift) & 0xFF);
    return chunk;
}
#endif

// An image that claims 2097152 x 24 pixels (192 MiB decoded) and holds one
// row is refused for what it holds, within a fraction of what it claims.
TEST_F(TiledumpPng, AnImageThatClaimsMoreThanItHoldsTakesNoMemoryForIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs far more address space than the limit here leaves";
#else
    if (std::getenv("TOOL_WRAPPER"))
        GTEST_SKIP() << "a tool run under a wrapper (valgrind) cannot start under an address-space limit";
    const std::string header = bytes({0, 0x20, 0, 0, 0, 0, 0, 24, 8, 6, 0, 0, 0});
    const std::string row(1 + 2097152 * 4, '\0');
    std::string packed(compressBound(static_cast<uLong>(row.size())), '\0');
    uLongf packed_size = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                       reinterpret_cast<const Bytef*>(row.data()), static_cast<uLong>(row.size())),
              Z_OK);
    packed.resize(packed_size);
    const std::string image = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) + png_chunk("IHDR", header) +
                              png_chunk("IDAT", packed) + png_chunk("IEND", "");
    std::ofstream(dir_ / "img.png", std::ios::binary) << image;
    std::ofstream(dir_ / "t.tsx", std::ios::binary) << tsx(kImage);
    std::ofstream(dir_ / "m.bgd", std::ios::binary) << kMap;
    RunOptions options;
    options.address_space_limit = 160L << 20;
    const ProgramRun run = run_program(TILEDUMP_PATH, kDraw, dir_, options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("tiledump: img.png: a PNG image that cannot be read: ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "p.png"));
#endif
}
}  // namespace
