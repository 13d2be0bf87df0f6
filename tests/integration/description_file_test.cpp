// The description read from a file in 64 KiB chunks, through the builder:
// lines that cross a chunk's end give the records and messages of the
// general rules reading the same bytes from memory.
#include "celltool/cel_builder.h"
#include "celltool/cel_description.h"
#include "frame/input_file.h"
#include "support/console_capture.h"
#include "support/run_program.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The same text is read once from memory by read_description and once from disk by build_cel_file.
// Records and messages must agree, also where an index comes up more than once.
TEST(DescriptionPaths, FileReadInChunksGivesTheRecordsOfTheGeneralRules)
{
    std::mt19937 random(7);
    std::string description;
    // Lines are 26 to 30 bytes long, depending on the index's digits and the line ending, so chunk
    // ends fall at varying places within them.
    while (description.size() < 3 * kInputChunkSize)
        description += std::to_string(random() % 9000) + "=1,2,3,4,1,1,1,5,2,1,3," + std::to_string(random() % 2) +
                       (random() % 2 ? "\r\n" : "\n");
    // Zeros to begin with, since cells that no line names are compared with the file too.
    std::vector<std::uint8_t> records(9000 * kCellRecordSize, 0);
    std::string general_messages;
    {
        // Each reading has its own capture, closed before the other opens, so their messages
        // cannot mix.
        ConsoleCapture console;
        ByteSource input = memory_source(reinterpret_cast<const std::uint8_t*>(description.data()), description.size());
        read_description(input, records.data(), 9000, PieceReading::general_only);
        general_messages = console.text();
    }
    const fs::path dir = fresh_test_dir("description_paths");
    std::ofstream(dir / "d.txt", std::ios::binary) << description;
    CelHeader header = kDefaultCelHeader;
    header[kCelCountOffset] = 0x28;  // 9000 cells
    // 0x23 * 256 + 0x28 = 9000, the count given to the reading from memory.
    header[kCelCountOffset + 1] = 0x23;

    std::string messages;
    {
        ConsoleCapture console;
        build_cel_file(header, (dir / "d.txt").string(), (dir / "o.cel").string());
        messages = console.text();
    }
    const std::string file = read_whole_file(dir / "o.cel");
    ASSERT_EQ(file.size(), 8 + records.size());
    EXPECT_EQ(file.substr(8), std::string(records.begin(), records.end()));
    EXPECT_EQ(messages, general_messages);
    fs::remove_all(dir);
}
}  // namespace
