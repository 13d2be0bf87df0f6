#include "frame/key_wait.h"

#include "frame/console.h"

#include <cstdio>

#if defined(_WIN32)
#include <conio.h>
#include <io.h>

namespace {
void read_one_key()
{
    if (_isatty(_fileno(stdin))) {
        _getch();
        return;
    }
    char byte;
    (void)_read(_fileno(stdin), &byte, 1);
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

constexpr int kRestoringSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};
constexpr int kRestoringSignalCount = sizeof kRestoringSignals / sizeof kRestoringSignals[0];
struct sigaction previous_actions[kRestoringSignalCount];

void install_restoring_handlers();

// Restores the terminal, then lets the signal do what it would have done.
// A stop (Ctrl-Z) comes back here on resume and returns to the key mode.
void restore_and_resend(int signal_number)
{
    const int interrupted_errno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    (void)std::signal(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    (void)raise(signal_number);
    // Only a stop signal returns: the run was resumed.
    tcsetattr(STDIN_FILENO, TCSANOW, &key_terminal);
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
    tcsetattr(STDIN_FILENO, TCSANOW, &key_terminal);
    read_byte_discarding();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    restore_signal_actions();
}

void read_one_key()
{
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_terminal) == 0)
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
    (void)std::fflush(stdout);
    if (replaced_key_reader)
        replaced_key_reader();
    else
        read_one_key();
}
