#include "frame/key_wait.h"

#include "frame/console.h"

#include <cstdio>
#include <iterator>

#if defined(_WIN32)
#include <csignal>
#include <windows.h>

namespace {
HANDLE key_console = INVALID_HANDLE_VALUE;
DWORD saved_console_mode = 0;
volatile LONG interrupted = 0;

// Ctrl-C ends the run as it would anywhere else, with the echo back on.
BOOL WINAPI restore_console_mode(DWORD)
{
    interrupted = 1;
    SetConsoleMode(key_console, saved_console_mode);
    return FALSE;
}

void read_key_from_console(HANDLE console)
{
    key_console = console;
    SetConsoleCtrlHandler(restore_console_mode, TRUE);
    SetConsoleMode(console, saved_console_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    wchar_t key = 0;
    DWORD got = 0;
    const BOOL read = ReadConsoleW(console, &key, 1, &got, nullptr);
    const bool aborted = !read && GetLastError() == ERROR_OPERATION_ABORTED;
    SetConsoleMode(console, saved_console_mode);
    SetConsoleCtrlHandler(restore_console_mode, FALSE);
    // A read cut short by Ctrl-C: the run ends by it and builds nothing. A
    // console at its end (no key will come) goes on, as any input does.
    if (interrupted || aborted || (got == 1 && key == 3))
        (void)std::raise(SIGINT);
}

// A console gets a key read at once without echo; anything else (a pipe, a
// file, NUL, no standard input at all) gives up one byte, or nothing at its end.
void read_one_key()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr)
        return;
    if (GetConsoleMode(input, &saved_console_mode)) {
        read_key_from_console(input);
        return;
    }
    char byte;
    DWORD got = 0;
    (void)ReadFile(input, &byte, 1, &got, nullptr);
}
}  // namespace

#else
#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {
// What the handlers need to put the terminal back; only set during the wait.
struct termios saved_terminal;
struct termios key_terminal;
volatile std::sig_atomic_t terminal_changed = 0;

constexpr int kRestoringSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};
constexpr int kRestoringSignalCount = static_cast<int>(std::size(kRestoringSignals));
struct sigaction previous_actions[kRestoringSignalCount];

void install_restoring_handlers();

bool in_terminal_foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// SIGTTOU held off, so that a process moved to the background while the
// settings are changed is not stopped for it (least of all in a handler).
void set_terminal(const struct termios& settings)
{
    sigset_t hold;
    sigset_t before;
    sigemptyset(&hold);
    sigaddset(&hold, SIGTTOU);
    sigprocmask(SIG_BLOCK, &hold, &before);
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Restores the terminal if the wait changed it, then lets the signal do
// what it would have done. A stop (Ctrl-Z) comes back here on resume and
// returns to the key mode, if the run is in the foreground again.
void restore_and_resend(int signal_number)
{
    const int interrupted_errno = errno;
    if (terminal_changed) {
        set_terminal(saved_terminal);
        terminal_changed = 0;
    }
    (void)std::signal(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    (void)raise(signal_number);
    // Only a stop signal returns: the run was resumed.
    if (in_terminal_foreground()) {
        terminal_changed = 1;
        set_terminal(key_terminal);
    }
    install_restoring_handlers();
    errno = interrupted_errno;
}

// A signal the caller had ignored (nohup, a background job) stays ignored.
void install_restoring_handlers()
{
    struct sigaction action {};
    action.sa_handler = restore_and_resend;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal_number : kRestoringSignals) {
        struct sigaction current {};
        sigaction(signal_number, nullptr, &current);
        if (current.sa_handler != SIG_IGN)
            sigaction(signal_number, &action, nullptr);
    }
}

void save_signal_actions()
{
    for (int i = 0; i < kRestoringSignalCount; ++i)
        sigaction(kRestoringSignals[i], nullptr, &previous_actions[i]);
}

void restore_signal_actions()
{
    for (int i = 0; i < kRestoringSignalCount; ++i)
        sigaction(kRestoringSignals[i], &previous_actions[i], nullptr);
}

void read_byte_discarding()
{
    char byte;
    while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
}

void read_key_from_terminal()
{
    key_terminal = saved_terminal;
    key_terminal.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    key_terminal.c_cc[VMIN] = 1;
    key_terminal.c_cc[VTIME] = 0;

    save_signal_actions();
    install_restoring_handlers();
    // Marked first: a signal the instant after the change must still undo it.
    terminal_changed = 1;
    set_terminal(key_terminal);
    read_byte_discarding();
    if (terminal_changed) {
        set_terminal(saved_terminal);
        terminal_changed = 0;
    }
    restore_signal_actions();
}

// In the background the terminal is not ours to change: the read is left to
// job control, as for any program.
void read_one_key()
{
    if (isatty(STDIN_FILENO) && in_terminal_foreground() && tcgetattr(STDIN_FILENO, &saved_terminal) == 0)
        read_key_from_terminal();
    else
        read_byte_discarding();
}
}  // namespace
#endif

namespace {
KeyReader replaced_key_reader = nullptr;
}  // namespace

void set_key_reader(KeyReader reader) { replaced_key_reader = reader; }

void wait_for_key()
{
    console_print("Press any key...\n");
    console_flush();
    if (replaced_key_reader)
        replaced_key_reader();
    else
        read_one_key();
}
