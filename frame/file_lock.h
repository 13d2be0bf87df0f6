// An advisory lock that one process holds at a time: what runs that may
// change one file at once (a shared cell list in a parallel build) take
// before they read it, and keep until its replacement is in place. The lock
// is a file of its own, never removed: a lock on the file itself would be
// lost when the file is replaced, and removing a lock file lets a waiting
// run hold a lock no other run sees.
#pragma once

#include <string>

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits for the lock `name` (made, empty, where it is not there); false
    // with the system's reason.
    bool take(const std::string& name, std::string& why);

private:
    int fd_ = -1;
};
