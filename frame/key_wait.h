// The pause of the cell tool: a prompt, then one key read without echo.
#pragma once

// Prints "Press any key...\n", flushes it, and reads one key. On a terminal
// the key is read at once and not echoed, and the terminal is left as it was
// found, also when a signal (Ctrl-C) ends the wait. When standard input is
// not a terminal, one byte is read and discarded; at its end the run goes on.
void wait_for_key();

// Replaces the key read (not the prompt), so that a whole run can go on
// in-process under tests and fuzzers; nullptr restores the console read.
using KeyReader = void (*)();
void set_key_reader(KeyReader reader);
