#include "frame/files.h"

#include <filesystem>
#include <system_error>

namespace {
bool is_directory(const std::string& name)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(name), error);
}
}  // namespace

FileHandle open_for_reading(const std::string& name)
{
    if (is_directory(name))
        return nullptr;
    return FileHandle(std::fopen(name.c_str(), "rb"));
}

FileHandle create_output(const std::string& name)
{
    return FileHandle(std::fopen(name.c_str(), "wb"));
}

bool write_bytes(std::FILE* file, const std::uint8_t* bytes, std::size_t count)
{
    return std::fwrite(bytes, 1, count, file) == count;
}

bool close_output(FileHandle file)
{
    std::FILE* raw = file.release();
    const bool had_error = std::ferror(raw) != 0;
    return std::fclose(raw) == 0 && !had_error;
}

bool same_existing_file(const std::string& first, const std::string& second)
{
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(first), std::filesystem::path(second), error);
}
