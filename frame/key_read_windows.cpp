// The key read on a Windows console: key events, so that any key (an arrow,
// a function key) ends the wait, as the prompt says.
#include "frame/key_read.h"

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

// A key going down; a modifier or lock key alone is no key press.
bool is_key_press(const INPUT_RECORD& record)
{
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown)
        return false;
    switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN: return false;
    default: return true;
    }
}

void read_key_from_console(HANDLE console)
{
    key_console = console;
    SetConsoleCtrlHandler(restore_console_mode, TRUE);
    SetConsoleMode(console, saved_console_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    bool ctrl_c = false;
    for (;;) {
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!ReadConsoleInputW(console, &record, 1, &got) || got == 0)
            break;  // a console at its end: no key will come, and the run goes on
        if (is_key_press(record)) {
            ctrl_c = record.Event.KeyEvent.uChar.UnicodeChar == 3;
            break;
        }
    }
    SetConsoleMode(console, saved_console_mode);
    SetConsoleCtrlHandler(restore_console_mode, FALSE);
    // A read cut short by Ctrl-C: the run ends by it and builds nothing.
    if (interrupted || ctrl_c)
        (void)std::raise(SIGINT);
}
}  // namespace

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
