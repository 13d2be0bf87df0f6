// What the programs tell their users that differs by platform, chosen in
// the platform's own file (os_posix.cpp or os_windows.cpp).
#pragma once

// The interpreter a printed command is pasted into: a POSIX shell, or cmd.exe.
enum class CommandShell { posix_shell, windows_cmd };

CommandShell platform_command_shell();
