// What names lead to, through the platform's calls.
#include "frame/paths.h"

#include "frame/os.h"

bool is_directory_name(const std::string& name) { return os::is_directory(name); }

bool same_existing_file(const std::string& first, const std::string& second) { return os::same_file(first, second); }

bool same_output_place(const std::string& first, const std::string& second)
{
    return first == second || os::same_file(first, second) || os::same_place(first, second);
}
