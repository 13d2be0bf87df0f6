#include "support/run_program.h"

#include "support/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#if defined(_WIN32)
#include "frame/unicode.h"

#include <windows.h>

#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
#if defined(_WIN32)
std::wstring wide(const std::string& text)
{
    std::u16string converted;
    utf16_from_wtf8(text, converted);
    return std::wstring(converted.begin(), converted.end());
}

// One argument as the C runtime's parser reads it back.
std::wstring quoted(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

void drain(HANDLE pipe, std::string& into)
{
    char buffer[8192];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        into.append(buffer, got);
}

HANDLE inheritable_file(const std::wstring& name, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A pipe whose `theirs` end the child inherits; `ours` stays with the test.
bool make_pipe(HANDLE& ours, HANDLE& theirs, bool theirs_reads)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0))
        return false;
    ours = theirs_reads ? write_end : read_end;
    theirs = theirs_reads ? read_end : write_end;
    SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
    return true;
}
#else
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

[[noreturn]] void exec_in(const fs::path& work_dir, const RunOptions& options, int in_fd, int out_fd, int err_fd,
                          std::vector<std::string> command)
{
    if (chdir(work_dir.c_str()) != 0)
        _exit(127);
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
    for (int fd : {in_fd, out_fd, err_fd})
        if (fd > 2)
            close(fd);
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
#endif
}  // namespace

#if defined(_WIN32)
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& work_dir,
                       const RunOptions& options)
{
    ProgramRun run;
    std::wstring command_line = quoted(fs::absolute(path_from_utf8(program)).wstring());
    for (const std::string& arg : args)
        command_line += L" " + quoted(wide(arg));

    HANDLE out_ours = nullptr, out_theirs = nullptr, err_ours = nullptr, err_theirs = nullptr;
    HANDLE in_ours = nullptr, in_theirs = nullptr;
    if (!make_pipe(out_ours, out_theirs, false) || !make_pipe(err_ours, err_theirs, false))
        return run;
    switch (options.input) {
    case StandardInput::null_device: in_theirs = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING); break;
    case StandardInput::file:
        in_theirs = inheritable_file(fs::absolute(options.input_file).wstring(), GENERIC_READ, OPEN_EXISTING);
        break;
    case StandardInput::open_pipe: make_pipe(in_ours, in_theirs, true); break;
    case StandardInput::closed:
        in_theirs = INVALID_HANDLE_VALUE;  // what a program started without standard input gets
        break;
    }
    if (options.close_standard_output) {
        CloseHandle(out_theirs);
        out_theirs = nullptr;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_theirs;
    startup.hStdOutput = out_theirs;
    startup.hStdError = err_theirs;
    PROCESS_INFORMATION process{};
    const std::wstring directory = work_dir.wstring();
    const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        directory.c_str(), &startup, &process);
    for (HANDLE theirs : {in_theirs, out_theirs, err_theirs})
        if (theirs && theirs != INVALID_HANDLE_VALUE)
            CloseHandle(theirs);
    if (!started)
        return run;
    if (in_ours) {
        DWORD written = 0;
        WriteFile(in_ours, options.piped_bytes.data(), static_cast<DWORD>(options.piped_bytes.size()), &written,
                  nullptr);
    }
    if (options.output_reader_gone) {
        CloseHandle(out_ours);
        out_ours = nullptr;
    }
    std::thread out_reader([&] {
        if (out_ours)
            drain(out_ours, run.out);
    });
    std::thread err_reader([&] { drain(err_ours, run.err); });
    const DWORD limit_ms = static_cast<DWORD>(options.limit.count() * 1000);
    if (WaitForSingleObject(process.hProcess, limit_ms) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        run.timed_out = true;
    }
    out_reader.join();
    err_reader.join();
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.status = static_cast<int>(code);
    for (HANDLE ours : {in_ours, out_ours, err_ours, process.hProcess, process.hThread})
        if (ours)
            CloseHandle(ours);
    return run;
}
#else
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& work_dir,
                       const RunOptions& options)
{
    std::vector<std::string> command = options.unwrapped ? std::vector<std::string>{} : wrapper_words();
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
        close(out_pipe[0]);
        close(err_pipe[0]);
        if (in_pipe[1] >= 0)
            close(in_pipe[1]);
        exec_in(work_dir, absolute, open_standard_input(absolute, in_pipe[0]), out_pipe[1], err_pipe[1], command);
    }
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
        pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0}, {err_open ? err_pipe[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, 1000) <= 0)
            continue;
        if (fds[0].revents & (POLLIN | POLLHUP))
            drain(out_pipe[0], run.out, out_open);
        if (fds[1].revents & (POLLIN | POLLHUP))
            drain(err_pipe[0], run.err, err_open);
    }
    if (!options.output_reader_gone)
        close(out_pipe[0]);
    close(err_pipe[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    if (in_pipe[1] >= 0)
        close(in_pipe[1]);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return run;
}
#endif

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& work_dir,
                       const fs::path& stdin_path)
{
    RunOptions options;
    if (!stdin_path.empty()) {
        options.input = StandardInput::file;
        options.input_file = stdin_path;
    }
    return run_program(program, args, work_dir, options);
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
