// Running a built program on Windows: CreateProcess with pipes, the
// command line quoted as the C runtime reads it back.
#include "support/run_program.h"

#include "support/scratch.h"

#include "frame/unicode.h"

#include <windows.h>

#include <thread>

namespace fs = std::filesystem;

namespace {
// wchar_t has 16 bits on Windows, so the UTF-16 units carry over one to one.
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
        // Backslashes are held back until the next character shows what they mean. Before a quote
        // they are doubled and one more escapes the quote, so a\"b becomes "a\\\"b"; before other
        // characters they are written as they were.
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

// Blocks until the last write end is closed, when ReadFile fails and the loop ends. That is why
// each pipe gets a thread of its own.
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
    // CreatePipe made both ends inheritable. If the child also inherited our end, it would keep
    // its own pipe alive: its input would not end when we close ours, and its output would still
    // have a reader.
    SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
    return true;
}
}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& work_dir,
                       const RunOptions& options)
{
    ProgramRun run;
    // CreateProcessW gets no separate program name below, so it takes the program from this first
    // word. Quoting keeps a path with spaces in one piece.
    std::wstring command_line = quoted(fs::absolute(path_from_utf8(program)).wstring());
    for (const std::string& arg : args)
        command_line += L" " + quoted(wide(arg));

    HANDLE out_ours = nullptr, out_theirs = nullptr, err_ours = nullptr, err_theirs = nullptr;
    HANDLE in_ours = nullptr, in_theirs = nullptr;
    if (!make_pipe(out_ours, out_theirs, false) || !make_pipe(err_ours, err_theirs, false))
        return run;
    // in_ours is set for open_pipe alone, and the code below uses it to tell whether there are
    // bytes to send.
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
    // Without this flag the three handles below would be ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_theirs;
    startup.hStdOutput = out_theirs;
    startup.hStdError = err_theirs;
    PROCESS_INFORMATION process{};
    const std::wstring directory = work_dir.wstring();
    // The command line is passed as writable memory because CreateProcessW may change it in place.
    // TRUE lets the child inherit the handles that were made inheritable.
    const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        directory.c_str(), &startup, &process);
    // Our copies of the child's ends are closed whether or not it started. While one stayed open
    // here, the readers would wait for an end that never comes.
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
    // With the only read end closed, the tool's writes to standard output fail, and the first
    // reader thread has nothing to do.
    if (options.output_reader_gone) {
        CloseHandle(out_ours);
        out_ours = nullptr;
    }
    // Both outputs are read at the same time and before the wait for the exit. A tool that filled
    // a pipe nobody was emptying would block and never finish.
    std::thread out_reader([&] {
        if (out_ours)
            drain(out_ours, run.out);
    });
    std::thread err_reader([&] { drain(err_ours, run.err); });
    // The default limit of 120 seconds becomes 120000 ms.
    const DWORD limit_ms = static_cast<DWORD>(options.limit.count() * 1000);
    if (WaitForSingleObject(process.hProcess, limit_ms) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess only starts the ending, so this second wait makes sure the exit code
        // read below is final. A run stopped this way has status 1.
        WaitForSingleObject(process.hProcess, INFINITE);
        run.timed_out = true;
    }
    // The threads write into run and use the pipe handles, so both are joined before run is
    // returned and the handles are closed.
    out_reader.join();
    err_reader.join();
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.status = static_cast<int>(code);
    // The input pipe's write end stays open up to here, past the end of the process.
    for (HANDLE ours : {in_ours, out_ours, err_ours, process.hProcess, process.hThread})
        if (ours)
            CloseHandle(ours);
    return run;
}

const char* reason_run_cannot_be_made(const RunOptions& options, const std::vector<std::string>& args,
                                      bool makes_symbolic_links)
{
    if (options.file_size_limit >= 0 || options.close_standard_output || options.input == StandardInput::closed)
        return "file-size limits and closed standard streams are POSIX matters";
    if (makes_symbolic_links)
        return "making a symbolic link needs a privilege that a build user does not have";
    for (const std::string& arg : args) {
        // rfind with position 0 matches only at the start: "/dev/full" is caught, "x/dev/full" is
        // not.
        if (arg.rfind("/dev/", 0) == 0)
            return "the device it names does not exist on Windows";
        std::u16string wide;
        if (!utf16_from_wtf8(arg, wide))
            return "a name that is not UTF-8 cannot be typed on Windows";
    }
    return nullptr;
}
