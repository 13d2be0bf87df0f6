// The key read behind wait_for_key, private to the frame: one implementation
// per platform, key_read_posix.cpp or key_read_windows.cpp.
#pragma once

// At a terminal in the foreground (or a Windows console), one key read at
// once and without echo, the terminal left as it was found also when a
// signal ends the wait; a run moved to the foreground (fg) during the wait
// switches to the key read then. From anything else, one byte is read and
// discarded, or nothing at its end.
void read_one_key();
