/*
 * Holds one lock descriptor from the first successful take until destruction.
 */
#include "frame/file_lock.h"

#include "frame/os.h"

#include <cerrno>

FileLock::~FileLock()
{
    if (fd_ >= 0)
        os::close(fd_);
}

bool FileLock::take(const std::string& name, std::string& why)
{
    // Once held, a further take succeeds without looking at its name.
    if (fd_ >= 0)
        return true;
    fd_ = os::lock_exclusively(name);
    if (fd_ < 0)
        why = errno == EINVAL ? std::string("it is no regular file") : os::error_text(errno);
    return fd_ >= 0;
}
