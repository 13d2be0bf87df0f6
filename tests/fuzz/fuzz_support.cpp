#include "fuzz_support.h"

#include "frame/console.h"

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

fs::path make_work_dir(const char* prefix)
{
    std::string pattern = (fs::temp_directory_path() / prefix).string() + ".XXXXXX";
    require(mkdtemp(pattern.data()) != nullptr, "cannot make a working directory");
    return pattern;
}

void write_whole_file(const fs::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string read_whole_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> entries_of(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

void start_capture(CapturedConsole& capture)
{
    capture.stream = open_memstream(&capture.buffer, &capture.size);
    require(capture.stream != nullptr, "cannot capture the console");
    set_console_stream(capture.stream);
}

std::string finish_capture(CapturedConsole& capture)
{
    set_console_stream(nullptr);
    std::fclose(capture.stream);
    std::string text(capture.buffer, capture.size);
    std::free(capture.buffer);
    capture = {};
    return text;
}

void require(bool property, const char* reason)
{
    if (property)
        return;
    std::fprintf(stderr, "property broken: %s\n", reason);
    std::abort();
}
