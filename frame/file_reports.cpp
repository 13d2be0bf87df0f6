#include "frame/file_reports.h"

#include "frame/console.h"

void report_file_failure(const char* doing, const std::string& name)
{
    console_print("Error %s %s.\nAborting!\n", doing, name.c_str());
}

bool finish_output(FileHandle output, bool written, const std::string& name)
{
    if (close_output(std::move(output)) && written)
        return true;
    report_file_failure("writing", name);
    return false;
}
