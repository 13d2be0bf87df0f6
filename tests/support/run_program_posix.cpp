// Running a built program on POSIX systems: fork and exec with pipes,
// limits set in the child, both outputs read as they come.
#include "support/run_program.h"

#include "support/scratch.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Words are split at white space alone, and quotes have no special meaning. With the variable
// unset or blank the list is empty and the tool runs directly.
std::vector<std::string> wrapper_words()
{
    std::vector<std::string> words;
    if (const char* wrapper = std::getenv("TOOL_WRAPPER")) {
        std::istringstream in(wrapper);
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    return words;
}

// Called in the child, after the fork. A result of -1 tells exec_in to close descriptor 0.
int open_standard_input(const RunOptions& options, int pipe_read_end)
{
    switch (options.input) {
    case StandardInput::null_device: return open("/dev/null", O_RDONLY);
    case StandardInput::file: return open(options.input_file.c_str(), O_RDONLY);
    case StandardInput::open_pipe: return pipe_read_end;
    case StandardInput::closed: return -1;
    }
    return -1;
}

// Runs in the forked child and never returns: either the program replaces it or it leaves with
// 127, the shell's status for a command not found. _exit skips the exit handlers and stdio buffers
// copied from the test process, which would otherwise run or be written twice.
[[noreturn]] void exec_in(const fs::path& work_dir, const RunOptions& options, int in_fd, int out_fd, int err_fd,
                          std::vector<std::string> command)
{
    if (chdir(work_dir.c_str()) != 0)
        _exit(127);
    // Limits set here outlast the exec and leave the test process alone. Soft and hard limit are
    // equal, so an unprivileged tool cannot raise them again. RLIMIT_FSIZE counts for files, not
    // for the pipes that carry the captured output.
    if (options.file_size_limit >= 0) {
        const rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.address_space_limit >= 0) {
        const rlimit limit{static_cast<rlim_t>(options.address_space_limit),
                           static_cast<rlim_t>(options.address_space_limit)};
        setrlimit(RLIMIT_AS, &limit);
    }
    dup2(err_fd, 2);
    if (in_fd >= 0)
        dup2(in_fd, 0);
    else
        close(0);
    if (options.close_standard_output)
        close(1);
    else
        dup2(out_fd, 1);
    // The program must hold no second copy of a pipe end, or closing its standard output would not
    // end the stream for the reader. The test for fd > 2 spares a descriptor that already sits in
    // a standard place and skips -1.
    for (int fd : {in_fd, out_fd, err_fd})
        if (fd > 2)
            close(fd);
    // The pointers refer to the strings in command, which therefore must not change before the
    // exec. execvp needs the null at the end.
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Reads once per call, so the loop in run_program gets back to the other pipe and the deadline
// between chunks. End of file and a read error both mark the pipe as finished.
void drain(int fd, std::string& into, bool& open)
{
    char buffer[8192];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
    else
        open = false;
}
}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& work_dir,
                       const RunOptions& options)
{
    std::vector<std::string> command = options.unwrapped ? std::vector<std::string>{} : wrapper_words();
    // Made absolute because the child changes directory before the exec. A wrapper's name stays as
    // given, so execvp can look it up in PATH.
    command.push_back(fs::absolute(program).string());
    command.insert(command.end(), args.begin(), args.end());
    RunOptions absolute = options;
    if (!absolute.input_file.empty())
        absolute.input_file = fs::absolute(absolute.input_file);

    int out_pipe[2];
    int err_pipe[2];
    int in_pipe[2] = {-1, -1};
    ProgramRun run;
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || (options.input == StandardInput::open_pipe && pipe(in_pipe) != 0))
        return run;
    const pid_t child = fork();
    if (child == 0) {
        // If the child kept the read end of its own output, a write after the test closed its end
        // would not fail, and output_reader_gone would have no effect.
        close(out_pipe[0]);
        close(err_pipe[0]);
        if (in_pipe[1] >= 0)
            close(in_pipe[1]);
        exec_in(work_dir, absolute, open_standard_input(absolute, in_pipe[0]), out_pipe[1], err_pipe[1], command);
    }
    // The parent drops its copies of the write ends, since a read reports end of file only once no
    // writer is left.
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (in_pipe[0] >= 0) {
        close(in_pipe[0]);
        (void)!write(in_pipe[1], options.piped_bytes.data(), options.piped_bytes.size());
    }

    bool out_open = true;
    bool err_open = true;
    if (options.output_reader_gone) {
        close(out_pipe[0]);
        out_open = false;
    }
    const auto deadline = std::chrono::steady_clock::now() + options.limit;
    while (out_open || err_open) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            run.timed_out = true;
            break;
        }
        // poll ignores a negative descriptor and leaves its revents at 0, so a finished pipe drops
        // out. The timeout of 1000 ms brings a silent tool back to the deadline check about once a
        // second.
        pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0}, {err_open ? err_pipe[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 1000) <= 0)
            continue;
        // A pipe whose writers are gone may report POLLHUP without POLLIN. The read then returns
        // 0, which is what ends the loop.
        if (fds[0].revents & (POLLIN | POLLHUP))
            drain(out_pipe[0], run.out, out_open);
        if (fds[1].revents & (POLLIN | POLLHUP))
            drain(err_pipe[0], run.err, err_open);
    }
    if (!options.output_reader_gone)
        close(out_pipe[0]);
    close(err_pipe[0]);
    int wait_status = 0;
    // Also collects a child that was just killed, so it does not stay behind as a zombie.
    waitpid(child, &wait_status, 0);
    // Held open until the child has ended, so a tool reading an open pipe never meets end of file.
    if (in_pipe[1] >= 0)
        close(in_pipe[1]);
    // A run killed at the deadline gives 128 + 9 = 137.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return run;
}

const char* reason_run_cannot_be_made(const RunOptions&, const std::vector<std::string>&, bool) { return nullptr; }
