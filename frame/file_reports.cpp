/*
 * Words file failures for the console, and turns a failed commit into such a report and false.
 */
#include "frame/file_reports.h"

#include "frame/console.h"

void report_file_failure(const char* doing, const std::string& name)
{
    console_print("Error %s %s.\nAborting!\n", doing, name.c_str());
}

bool finish_output(OutputFile& output, const std::string& name)
{
    if (output.commit())
        return true;
    report_file_failure("writing", name);
    return false;
}
