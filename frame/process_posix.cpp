// The process around a run on POSIX systems: main.
#include "frame/process.h"

#include "frame/out_of_memory.h"
#include "frame/output_file.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A closed standard stream would be the next file opened, and the console
// text would land in the output: each gets the null device instead.
void open_closed_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            mark_standard_output_closed();
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            (void)close(opened);  // fds below were closed too and are taken
    }
}
}  // namespace

int main(int argc, char** argv)
{
    if (kProgramEntry.out_of_memory_name)
        report_memory_exhaustion_as(kProgramEntry.out_of_memory_name);
    open_closed_standard_streams();
    (void)signal(SIGPIPE, SIG_IGN);
    (void)signal(SIGXFSZ, SIG_IGN);
    return kProgramEntry.run(argc, argv);
}
