#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {
constexpr auto kRunLimit = std::chrono::seconds(120);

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

[[noreturn]] void exec_in(const fs::path& work_dir, const fs::path& stdin_path, int out_fd, int err_fd,
                          std::vector<std::string> command)
{
    const int in_fd = open(stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), O_RDONLY);
    if (in_fd < 0 || chdir(work_dir.c_str()) != 0)
        _exit(127);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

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
                       const fs::path& stdin_path)
{
    std::vector<std::string> command = wrapper_words();
    command.push_back(fs::absolute(program).string());
    command.insert(command.end(), args.begin(), args.end());
    const fs::path absolute_stdin = stdin_path.empty() ? fs::path() : fs::absolute(stdin_path);

    int out_pipe[2];
    int err_pipe[2];
    ProgramRun run;
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0) {
        close(out_pipe[0]);
        close(err_pipe[0]);
        exec_in(work_dir, absolute_stdin, out_pipe[1], err_pipe[1], command);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);

    bool out_open = true;
    bool err_open = true;
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    while (out_open || err_open) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            run.timed_out = true;
            break;
        }
        pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0}, {err_open ? err_pipe[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 1000) <= 0)
            continue;
        if (fds[0].revents & (POLLIN | POLLHUP))
            drain(out_pipe[0], run.out, out_open);
        if (fds[1].revents & (POLLIN | POLLHUP))
            drain(err_pipe[0], run.err, err_open);
    }
    close(out_pipe[0]);
    close(err_pipe[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return run;
}

std::string read_whole_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string escaped(const std::string& bytes)
{
    std::string shown;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            shown += "\\n\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\\') {
            shown += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}
