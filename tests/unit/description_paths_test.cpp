// The common-line fast path against the general rules: on random lines made
// of the bytes that matter (carriage returns, 0x1A, zero bytes, long lines,
// signs, doubled separators) both must give the same records and messages.
#include "celltool/cel_description.h"
#include "support/console_capture.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {
// What one reading leaves behind, kept together so that two readings of the same text can be
// compared part by part.
struct Reading {
    std::vector<std::uint8_t> records;
    std::string messages;
    DescriptionEnd end;
};

Reading read_in_memory(const std::string& description, std::uint16_t cells, PieceReading reading)
{
    Reading result;
    // Zeroed first, so records that a reading does not reach are equal in both results and a
    // difference comes from what was written.
    result.records.assign(std::size_t{cells} * kCellRecordSize, 0);
    // Must exist before read_description runs, or the messages would go past it.
    ConsoleCapture console;
    ByteSource input = memory_source(reinterpret_cast<const std::uint8_t*>(description.data()), description.size());
    result.end = read_description(input, result.records.data(), cells, reading);
    result.messages = console.text();
    return result;
}

// A line of fragments; most are common lines, some are not.
std::string random_line(std::mt19937& random)
{
    // The zero byte is built with a length because the literal "\0" would give an empty string.
    // The run of 120 digits is longer than a piece by itself, so it is split wherever it lands.
    static const std::vector<std::string> fragments = {
        "0",
        "1",
        "7",
        "12",
        "255",
        "511",
        "4294967297",
        "-1",
        "+3",
        "-",
        "+",
        "=",
        ",",
        ",,",
        "=,",
        " ",
        "\t",
        "\r",
        "\r\r",
        "\x1A",
        std::string(1, '\0'),
        "abc",
        "12abc",
        std::string(60, '9'),
        std::string(120, '1'),
    };
    std::string line;
    // Two lines in three start as a number and twelve values. The number goes up to 23 while a
    // test has at most 20 cells, so some lines name a cell past the last one.
    if (random() % 3 != 0) {  // a well-formed line, as most are
        line = std::to_string(random() % 24);
        for (int value = 0; value < 12; ++value)
            line += (value == 0 ? "=" : ",") + std::to_string(random() % 600);
    }
    // Up to three fragments at random places, the end included. A line that skipped the step above
    // consists of these alone and may be empty.
    const int extra = static_cast<int>(random() % 4);
    for (int i = 0; i < extra; ++i)
        line.insert(random() % (line.size() + 1), fragments[random() % fragments.size()]);
    // Blanks in front bring a line of up to 95 characters to between 95 and 100: one of 40 gets 55
    // to 60. The piece limit then falls just before, at or just after the line's end.
    if (random() % 6 == 0 && line.size() < 100)  // near the 99 bytes of a piece
        line.insert(0, std::string(95 - std::min<std::size_t>(line.size(), 95) + random() % 6, ' '));
    // One line in five gets no line end and so runs into the next one; two in five end in a plain
    // line feed.
    switch (random() % 5) {
    case 0: return line + "\r\n";
    case 1: return line;
    case 2: return line + "\r\r\n";
    default: return line + "\n";
    }
}

std::string random_description(std::mt19937& random, int lines)
{
    std::string description;
    for (int i = 0; i < lines; ++i)
        description += random_line(random);
    return description;
}

void expect_same(const Reading& fast, const Reading& general, const std::string& description)
{
    EXPECT_EQ(fast.records, general.records) << escaped(description);
    EXPECT_EQ(fast.messages, general.messages) << escaped(description);
    EXPECT_EQ(fast.end, general.end) << escaped(description);
}

TEST(DescriptionPaths, FastPathReadsRandomLinesAsTheGeneralRulesDo)
{
    // The fixed seed makes a failure come back on the next run.
    std::mt19937 random(20261222);
    // Stops at the first round that fails, so the output shows one description and not thousands.
    for (int round = 0; round < 20000 && !HasFailure(); ++round) {
        const std::string description = random_description(random, 1 + static_cast<int>(random() % 8));
        const auto cells = static_cast<std::uint16_t>(1 + random() % 20);
        expect_same(read_in_memory(description, cells, PieceReading::fast_when_possible),
                    read_in_memory(description, cells, PieceReading::general_only), description);
    }
}

}  // namespace
