// The key read on a POSIX terminal, with job control: Ctrl-C, Ctrl-Z, bg and
// fg during the wait all leave the terminal as the user had it.
#include "frame/key_read.h"

#include <cerrno>
#include <csignal>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace {
// What the handlers need to put the terminal back; only set during the wait.
struct termios saved_terminal;
struct termios key_terminal;
volatile std::sig_atomic_t terminal_changed = 0;

// A stop (Ctrl-Z, or a background read or write) is among them: the
// terminal is the user's while the run is stopped.
constexpr int kRestoringSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kRestoringSignalCount = static_cast<int>(std::size(kRestoringSignals));
// Signals handled during the wait: the restoring ones, and SIGCONT.
struct sigaction previous_actions[kRestoringSignalCount + 1];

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

// In the background the terminal is not ours to change: the read is left to
// job control, as for any program, until the run comes to the foreground.
// Only async-signal-safe calls: the handlers call it on resume.
void enter_key_mode_in_foreground()
{
    if (terminal_changed || !in_terminal_foreground() || tcgetattr(STDIN_FILENO, &saved_terminal) != 0)
        return;
    key_terminal = saved_terminal;
    key_terminal.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    key_terminal.c_cc[VMIN] = 1;
    key_terminal.c_cc[VTIME] = 0;
    // Marked first: a signal the instant after the change must still undo it.
    terminal_changed = 1;
    set_terminal(key_terminal);
}

void leave_key_mode()
{
    if (terminal_changed) {
        set_terminal(saved_terminal);
        terminal_changed = 0;
    }
}

// Restores the terminal if the wait changed it, then lets the signal do
// what it would have done. A stop comes back here on resume and returns to
// the key mode, if the run is in the foreground again.
void restore_and_resend(int signal_number)
{
    const int interrupted_errno = errno;
    leave_key_mode();
    (void)std::signal(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    (void)raise(signal_number);
    // Only a stop signal returns: the run was resumed.
    enter_key_mode_in_foreground();
    install_restoring_handlers();
    errno = interrupted_errno;
}

// fg of a run that was not stopped still sends SIGCONT.
void enter_key_mode_on_resume(int)
{
    const int interrupted_errno = errno;
    enter_key_mode_in_foreground();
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
    struct sigaction resume {};
    resume.sa_handler = enter_key_mode_on_resume;
    resume.sa_flags = SA_RESTART;
    sigemptyset(&resume.sa_mask);
    sigaction(SIGCONT, &resume, nullptr);
}

void save_signal_actions()
{
    for (int i = 0; i < kRestoringSignalCount; ++i)
        sigaction(kRestoringSignals[i], nullptr, &previous_actions[i]);
    sigaction(SIGCONT, nullptr, &previous_actions[kRestoringSignalCount]);
}

void restore_signal_actions()
{
    for (int i = 0; i < kRestoringSignalCount; ++i)
        sigaction(kRestoringSignals[i], &previous_actions[i], nullptr);
    sigaction(SIGCONT, &previous_actions[kRestoringSignalCount], nullptr);
}

void read_byte_discarding()
{
    char byte;
    while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
}
}  // namespace

void read_one_key()
{
    if (!isatty(STDIN_FILENO)) {
        read_byte_discarding();
        return;
    }
    save_signal_actions();
    install_restoring_handlers();
    enter_key_mode_in_foreground();
    read_byte_discarding();
    leave_key_mode();
    restore_signal_actions();
}
