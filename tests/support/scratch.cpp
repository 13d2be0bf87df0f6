/*
 * Makes uniquely named temporary directories, reads streams back as text and converts between
 * UTF-8 names and paths.
 */
#include "support/scratch.h"
#include "support/test_text.h"

#include <chrono>
#include <random>

namespace fs = std::filesystem;

fs::path fresh_test_dir(const std::string& name)
{
    // Mixing the clock with random_device keeps the seeds of parallel runs apart even where one of
    // the two repeats.
    std::mt19937_64 random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           std::random_device{}());
    for (;;) {
        const fs::path dir = fs::temp_directory_path() / (name + "." + std::to_string(random() % 100000000u));
        // create_directories returns false for a directory that already exists, so a taken name
        // leads to another draw. A real failure throws and ends the loop.
        if (fs::create_directories(dir))
            return dir;
    }
}

std::string stream_text(std::FILE* stream)
{
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}

fs::path path_from_utf8(const std::string& name) { return fs::u8path(name); }

std::string utf8_of(const fs::path& path) { return path.u8string(); }
