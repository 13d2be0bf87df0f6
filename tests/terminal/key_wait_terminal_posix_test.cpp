// tilegen at a real terminal: the key wait waits, does not echo the key, and
// leaves the terminal as it found it, also when Ctrl-C ends the wait; under
// an interactive shell's job control, a run brought to the foreground with
// fg (after &, or after Ctrl-Z and bg) takes one key without echo.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Terminal {
    int master = -1;
    int slave = -1;
    pid_t child = -1;
    termios initial{};  // read before the child starts, which may change it at once
};

bool same_settings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

[[noreturn]] void exec_command(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Starts `command` in `dir` with the pseudo-terminal as its controlling
// terminal and its standard input and output; standard error goes to `err_fd`.
// With `as_shell_child`, the session leader runs it as a child and ends with
// its status, as a shell does, so the command may make its own process group.
Terminal start_in_terminal(const fs::path& dir, const std::vector<std::string>& command, int err_fd,
                           bool as_shell_child = false)
{
    Terminal term;
    if (openpty(&term.master, &term.slave, nullptr, nullptr, nullptr) != 0 || tcgetattr(term.slave, &term.initial) != 0)
        return term;
    term.child = fork();
    if (term.child == 0) {
        setsid();
        // A shell starts a job at its terminal with the default signal
        // dispositions, whatever the test inherited (`ctest &` ignores SIGINT).
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ioctl(term.slave, TIOCSCTTY, 0);
        dup2(term.slave, 0);
        dup2(term.slave, 1);
        dup2(err_fd, 2);
        close(term.master);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        if (!as_shell_child)
            exec_command(command);
        const pid_t shell_child = fork();
        if (shell_child == 0)
            exec_command(command);
        int status = 0;
        waitpid(shell_child, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    return term;
}

std::vector<std::string> tilegen_command(const std::vector<std::string>& args)
{
    std::vector<std::string> command{TILEGEN_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// Reads what the terminal shows until `until` appears or the time is up.
std::string read_screen(int master, std::string screen, const std::string& until, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline && (until.empty() || screen.find(until) == std::string::npos)) {
        pollfd fd = {master, POLLIN, 0};
        if (poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN)) {
            char buffer[512];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            screen.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return screen;
}

bool exited_within(pid_t child, int& status, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child)
            return true;
        usleep(10000);
    }
    return false;
}

class KeyWaitAtTerminal : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fresh_test_dir("key_wait_test");
        err_file_ = std::tmpfile();
    }
    void TearDown() override
    {
        if (term_.child > 0 && waitpid(term_.child, nullptr, WNOHANG) == 0) {
            kill(term_.child, SIGKILL);
            waitpid(term_.child, nullptr, 0);
        }
        if (term_.master >= 0)
            close(term_.master);
        if (term_.slave >= 0)
            close(term_.slave);
        std::fclose(err_file_);
        fs::remove_all(dir_);
    }
    std::string standard_error() const { return stream_text(err_file_); }
    // Starts the run and waits until it shows the prompt.
    void start_at_prompt(const std::vector<std::string>& args)
    {
        term_ = start_in_terminal(dir_, tilegen_command(args), fileno(err_file_));
        ASSERT_GT(term_.child, 0);
        screen_ = read_screen(term_.master, "", "Press any key...", std::chrono::seconds(20));
        ASSERT_NE(screen_.find("Press any key..."), std::string::npos) << screen_;
        ASSERT_TRUE(key_mode_within(std::chrono::seconds(20))) << "the terminal never left line mode";
    }
    // The prompt is printed before the terminal is switched; keys sent
    // earlier would not test the wait.
    bool key_mode_within(std::chrono::milliseconds limit) const
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            termios now{};
            if (tcgetattr(term_.slave, &now) == 0 && !(now.c_lflag & (ECHO | ICANON)))
                return true;
            usleep(5000);
        }
        return false;
    }

    fs::path dir_;
    std::FILE* err_file_ = nullptr;
    Terminal term_;
    std::string screen_;
};

TEST_F(KeyWaitAtTerminal, WaitsForOneKeyWithoutEchoAndRestoresTheTerminal)
{
    std::ofstream(dir_ / "a.cel", std::ios::binary) << std::string("\x22\x03\x00\x00\x02\x00\x03\x04", 8);
    start_at_prompt({"-view", "a.cel"});

    int status = 0;
    EXPECT_FALSE(exited_within(term_.child, status, std::chrono::milliseconds(300))) << "did not wait for a key";

    ASSERT_EQ(write(term_.master, "Q", 1), 1);
    ASSERT_TRUE(exited_within(term_.child, status, std::chrono::seconds(20)));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string after_prompt = read_screen(term_.master, "", "", std::chrono::milliseconds(200));
    EXPECT_EQ(after_prompt.find('Q'), std::string::npos) << "the key was echoed: " << after_prompt;
    termios after{};
    ASSERT_EQ(tcgetattr(term_.slave, &after), 0);
    EXPECT_TRUE(same_settings(term_.initial, after));
    EXPECT_EQ(standard_error(), "");
}

TEST_F(KeyWaitAtTerminal, CtrlCRestoresTheTerminalAndBuildsNothing)
{
    std::ofstream(dir_ / "d.txt") << "0=1,2,3,4,1,1,1,5,2,1,3,1\n";
    start_at_prompt({"-nc", "1", "-cel", "d.txt", "-o", "o.cel"});

    ASSERT_EQ(write(term_.master, "\x03", 1), 1);
    int status = 0;
    ASSERT_TRUE(exited_within(term_.child, status, std::chrono::seconds(20)));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);

    termios after{};
    ASSERT_EQ(tcgetattr(term_.slave, &after), 0);
    EXPECT_TRUE(same_settings(term_.initial, after));
    EXPECT_FALSE(fs::exists(dir_ / "o.cel"));
    EXPECT_EQ(standard_error(), "");
}
// timeout(1) runs the tool in a process group of its own, in the terminal's
// background: the wait must leave the terminal alone, and the signal must end
// it (no stop inside a handler).
TEST_F(KeyWaitAtTerminal, UnderTimeoutInTheBackgroundEndsByTheSignalAndLeavesTheTerminalAlone)
{
    std::ofstream(dir_ / "d.txt") << "0=1,2,3,4,1,1,1,5,2,1,3,1\n";
    std::vector<std::string> command{"timeout", "1"};
    const std::vector<std::string> tool = tilegen_command({"-nc", "1", "-cel", "d.txt", "-o", "o.cel"});
    command.insert(command.end(), tool.begin(), tool.end());
    term_ = start_in_terminal(dir_, command, fileno(err_file_), true);
    ASSERT_GT(term_.child, 0);

    int status = 0;
    ASSERT_TRUE(exited_within(term_.child, status, std::chrono::seconds(30))) << "the wait could not be ended";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 124) << "status " << status;
    termios after{};
    ASSERT_EQ(tcgetattr(term_.slave, &after), 0);
    EXPECT_TRUE(same_settings(term_.initial, after));
    EXPECT_FALSE(fs::exists(dir_ / "o.cel"));
    EXPECT_EQ(standard_error(), "");
}

// An interactive shell at the terminal, with job control, running tilegen
// as a user would type it.
class KeyWaitUnderJobControl : public KeyWaitAtTerminal {
protected:
    void start_shell()
    {
        std::ofstream(dir_ / "a.cel", std::ios::binary) << std::string("\x22\x03\x00\x00\x02\x00\x03\x04", 8);
        // The shell's prompt and echo go to its standard error: the terminal too.
        term_ = start_in_terminal(dir_, {"sh", "-c", "exec 2>&1; PS1='READY> ' exec bash --norc --noprofile -i"},
                                  fileno(err_file_));
        ASSERT_GT(term_.child, 0);
        expect_screen("READY> ");
    }
    void type(const std::string& keys)
    {
        ASSERT_EQ(write(term_.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Reads on until `text` has appeared after everything read so far.
    void expect_screen(const std::string& text)
    {
        const std::size_t from = screen_.size();
        screen_ = read_screen(term_.master, screen_, "", std::chrono::milliseconds(1));
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (screen_.find(text, from) == std::string::npos && Clock::now() < deadline)
            screen_ = read_screen(term_.master, screen_, "", std::chrono::milliseconds(50));
        ASSERT_NE(screen_.find(text, from), std::string::npos) << "never showed " << text << ":\n" << screen_;
    }
    // One key ends the wait: the shell's next prompt follows, and the key
    // never shows.
    void expect_one_key_to_end_the_wait()
    {
        const std::size_t from = screen_.size();
        type("Q");
        expect_screen("READY> ");
        EXPECT_EQ(screen_.find('Q', from), std::string::npos) << "the key was echoed:\n" << screen_.substr(from);
        type("exit\n");
        int status = 0;
        EXPECT_TRUE(exited_within(term_.child, status, std::chrono::seconds(20)));
    }
    std::string tilegen_line() const { return std::string(TILEGEN_PATH) + " -view a.cel"; }
};

TEST_F(KeyWaitUnderJobControl, StartedInTheBackgroundThenFgTakesOneKeyWithoutEcho)
{
    start_shell();
    type(tilegen_line() + " &\n");
    expect_screen("Press any key...");
    usleep(200000);  // its read from the terminal stops it, in the background
    type("fg\n");
    expect_screen(tilegen_line());
    usleep(200000);
    expect_one_key_to_end_the_wait();
}

TEST_F(KeyWaitUnderJobControl, StoppedThenBgThenFgTakesOneKeyWithoutEcho)
{
    start_shell();
    type(tilegen_line() + "\n");
    expect_screen("Press any key...");
    ASSERT_TRUE(key_mode_within(std::chrono::seconds(20)));
    type("\x1a");  // Ctrl-Z
    expect_screen("READY> ");
    type("bg\n");
    expect_screen("READY> ");
    usleep(200000);  // in the background its read stops it again
    type("fg\n");
    expect_screen(tilegen_line());
    usleep(200000);
    expect_one_key_to_end_the_wait();
}
}  // namespace
