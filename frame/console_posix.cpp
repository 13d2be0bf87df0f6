// Console text on POSIX systems: bytes, as they are, to standard output.
#include "frame/console_device.h"

bool write_to_console_device(const char*, std::size_t) { return false; }
