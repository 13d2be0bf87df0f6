// The frame's system calls on POSIX systems.
#include "frame/os.h"
#include "frame/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <limits>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/vfs.h>
#endif

namespace os {
namespace {
// Shared by the four calls that go through `remembered`; a success sets it to 0, so the two
// questions about a creation concern the latest one.
int last_creation_errno = 0;
bool not_regular = false;  // what the last open_regular_for_reading found

// Takes errno straight after the call, before anything else can change it, and hands the
// descriptor through.
int remembered(int fd)
{
    last_creation_errno = fd < 0 ? errno : 0;
    return fd;
}

// Keeps the slash, so that a name can be appended as it is: "out/a" gives "out/", "/a" gives "/",
// and a bare "a" gives an empty string.
std::string directory_part(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string read_link(const std::string& name)
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(name.c_str(), target.data(), target.size());
        if (length < 0)
            return std::string();
        // readlink cuts a long target without saying so, and a full buffer may be such a cut. A
        // target of 256 bytes is therefore read again with room for 512.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// "N" as a descriptor number, or -1.
int descriptor_number(const std::string& text)
{
    // Nine digits at most keep the number within an int for atoi.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(text.c_str());
}

// The descriptor that a name of this process's own descriptor table names,
// or -1 for any other name.
int own_descriptor_named(const std::string& path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    const std::string own_tables[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                      "/proc/" + std::to_string(getpid()) + "/fd/"};
    // What follows the table's name must be a number alone: "/dev/fd/3" gives 3, "/dev/fd/3x"
    // gives -1.
    for (const std::string& table : own_tables)
        if (path.compare(0, table.size(), table) == 0)
            return descriptor_number(path.substr(table.size()));
    return -1;
}

// A link that lives in /proc names an open file, not a path to follow.
bool is_process_file_link(const std::string& path)
{
#if defined(__linux__)
    constexpr long kProcSuperMagic = 0x9fa0;
    // The file system that holds the link decides, not how the path is spelled.
    const std::string directory = directory_part(path);
    struct statfs system {};
    return statfs(directory.empty() ? "." : directory.c_str(), &system) == 0 && system.f_type == kProcSuperMagic;
#else
    return path.compare(0, 8, "/dev/fd/") == 0;
#endif
}

struct stat status_or_zero(const std::string& path, bool& found)
{
    // An empty path means the working directory, as directory_part gives it for a bare name. On
    // failure `found` is false and the status must not be used.
    struct stat status {};
    found = stat(path.empty() ? "." : path.c_str(), &status) == 0;
    return status;
}

// rename(2) in a sticky directory needs the file or the directory to be ours.
bool sticky_directory_keeps(const std::string& path, const struct stat& file)
{
    bool found = false;
    const struct stat directory = status_or_zero(directory_part(path), found);
    const uid_t self = geteuid();
    return found && (directory.st_mode & S_ISVTX) && file.st_uid != self && directory.st_uid != self;
}

// The temporary files of the build under way, for the signal handler.
const char* volatile pending_temporaries[kCleanupPaths] = {};
// The number of slots in use. The handlers go in when it leaves 0 and come out when it returns
// there.
int armed_paths = 0;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction actions_before_cleanup[std::size(kCleanupSignals)];

// Runs as a signal handler, so it keeps to async-signal-safe calls and reads the slots without a
// lock or an allocation.
void remove_temporary_and_resend(int signal_number)
{
    for (const char* volatile& slot : pending_temporaries)
        if (const char* path = slot)
            (void)unlink(path);
    (void)signal(signal_number, SIG_DFL);
    // A signal is blocked while its own handler runs. Unless it is unblocked first, the raise
    // would stay pending until the handler returned.
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    (void)sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    (void)raise(signal_number);
}

sigset_t cleanup_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kCleanupSignals)
        sigaddset(&set, signal_number);
    return set;
}
// The directory made absolute with its links followed, and the last part.
std::string place_of(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    // "a" is looked up in ".", "/a" in "/", and "out/a" in "out".
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    char* resolved = realpath(directory.c_str(), nullptr);
    // A last part that is empty, "." or ".." names no file that could be made. The free also
    // covers a failed realpath, since freeing null does nothing.
    if (!resolved || last.empty() || last == "." || last == "..") {
        std::free(resolved);
        return std::string();
    }
    std::string place = std::string(resolved) + "/" + last;
    std::free(resolved);
    return place;
}
}  // namespace

// O_NOCTTY keeps a terminal opened by name from becoming the controlling one; O_CLOEXEC keeps the
// descriptor out of programs started later.
int open_for_reading(const std::string& name) { return open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }

int open_regular_for_reading(const std::string& name)
{
    // Cleared first, so that a failed open is not taken for a file of the wrong kind.
    not_regular = false;
    // O_NONBLOCK lets the open of a FIFO return without a writer. It is taken off again below,
    // once the file is known to be regular.
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    // The open descriptor is asked, not the name, which could lead to another file by now.
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        (void)::close(fd);
        not_regular = true;
        return -1;
    }
    (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool opened_but_not_regular() { return not_regular; }

int open_in_place(const std::string& name)
{
    return remembered(open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
}

int open_existing_in_place(const std::string& name)
{
    return remembered(open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
}

int create_exclusively(const std::string& name)
{
    // With O_EXCL an existing name fails with EEXIST, even when it is a symbolic link that leads
    // nowhere.
    return remembered(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
}

// The close-on-exec flag is set in the same call. The copy shares its file offset with `fd`.
int duplicate(int fd) { return remembered(fcntl(fd, F_DUPFD_CLOEXEC, 0)); }

int lock_exclusively(const std::string& name)
{
    constexpr int kLockOpen = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(name.c_str(), O_RDWR | O_CREAT | kLockOpen, 0666);
    if (fd < 0 && errno == EACCES)  // flock needs no write access: a lock made by another user
        fd = open(name.c_str(), O_RDONLY | kLockOpen);
    if (fd < 0)
        return -1;
    struct stat file {};
    int error = fstat(fd, &file) != 0 ? errno : S_ISREG(file.st_mode) ? 0 : EINVAL;
    while (error == 0 && flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            error = errno;
    if (error == 0)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

bool creation_refused_by_permission()
{
    return last_creation_errno == EACCES || last_creation_errno == EPERM || last_creation_errno == EROFS;
}

bool creation_found_existing() { return last_creation_errno == EEXIST; }

long read(int fd, std::uint8_t* into, std::size_t count)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, count);
        // A short count is passed on as it is, and 0 means the end of the file; repeating the call
        // is the caller's part.
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

long write(int fd, const std::uint8_t* bytes, std::size_t count)
{
    for (;;) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put >= 0 || errno != EINTR)
            return static_cast<long>(put);
    }
}

// On Linux the descriptor is gone even when close reports EINTR.
bool close(int fd) { return ::close(fd) == 0 || errno == EINTR; }

void set_binary_mode(int) {}

bool is_regular_descriptor(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool extend_with_zeros(int fd, std::uint64_t count)
{
    // This also moves the file offset to the old end, where it stays. A pipe cannot seek, so it is
    // refused here.
    const off_t end = lseek(fd, 0, SEEK_END);
    // Compared by subtraction, because adding first could overflow off_t.
    if (end < 0 || count > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max() - end))
        return false;
    const off_t length = end + static_cast<off_t>(count);
    int result;
    while ((result = ftruncate(fd, length)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

bool remove_file(const std::string& name) { return unlink(name.c_str()) == 0; }

bool make_directory(const std::string& name) { return mkdir(name.c_str(), 0777) == 0; }

// rename works within one file system, so `from` has to be on the same one as `to`.
bool replace_file(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

bool is_directory_separator(char c) { return c == '/'; }

bool is_absolute_name(const std::string& name) { return !name.empty() && name[0] == '/'; }

std::string joined_name(const std::string& directory, const std::string& reference) { return directory + reference; }

std::string real_name(const std::string& name)
{
    // realpath needs the whole name to exist; for a file not yet made, place_of below resolves the
    // directory alone. The buffer is malloc's and has to be freed.
    if (char* resolved = realpath(name.c_str(), nullptr)) {
        std::string real(resolved);
        std::free(resolved);
        return real;
    }
    return place_of(name);
}

bool same_name_part(const std::string& first, const std::string& second) { return first == second; }

bool is_directory(const std::string& name)
{
    struct stat status {};
    return stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

NameHolds what_name_holds(const std::string& name)
{
    struct stat status {};
    // Just ENOENT counts as nothing there. Another failure, such as a directory that may not be
    // searched, gives `other`, so the name is not taken for a free one.
    if (lstat(name.c_str(), &status) != 0)
        return errno == ENOENT ? NameHolds::nothing : NameHolds::other;
    return S_ISREG(status.st_mode) ? NameHolds::regular_file : NameHolds::other;
}

bool same_file(const std::string& first, const std::string& second)
{
    struct stat one {};
    struct stat other {};
    // An inode number is unique only within its device, so both are compared. A name that leads
    // nowhere equals no other, not even itself.
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

OutputTarget resolve_output(const std::string& name)
{
    constexpr int kMaxLinks = 40;  // as the kernel's own limit for a lookup
    OutputTarget target;
    target.path = name;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        // Asked before the link is looked at: /dev/stdout can itself be a link, and following it
        // would lose the descriptor.
        target.open_descriptor = own_descriptor_named(target.path);
        if (target.open_descriptor >= 0)
            return target;
        struct stat status {};
        // A name that does not exist yet ends the walk too, and stands as the path to be made.
        if (lstat(target.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        if (is_process_file_link(target.path)) {
            target.names_other_process_file = true;
            return target;
        }
        const std::string link = read_link(target.path);
        if (link.empty())
            break;
        // A relative link counts from the directory that holds it: /tmp/out linking to "maps/a"
        // gives "/tmp/maps/a".
        target.path = link[0] == '/' ? link : directory_part(target.path) + link;
    }
    // After kMaxLinks hops, as in a loop of links, the path is the last name reached.
    return target;
}

ExistingOutput look_at_output(const std::string& path)
{
    ExistingOutput found;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // A missing file can be put in place by a rename. After any other failure both `exists`
        // and `replaceable` are false.
        found.replaceable = errno == ENOENT;
        return found;
    }
    found.exists = true;
    // Renaming over a file with several links would part this name from the others, which would
    // keep the old contents.
    found.replaceable = S_ISREG(status.st_mode) && status.st_nlink == 1;
    found.rename_refused = found.replaceable && sticky_directory_keeps(path, status);
    // The set-user-ID, set-group-ID and sticky bits are left out.
    found.permissions = status.st_mode & 0777;
    return found;
}

bool can_write_existing(const std::string& path)
{
    // Without O_CREAT and O_TRUNC the try neither makes the file nor empties it.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return fd >= 0 && close(fd);
}

unsigned new_file_permissions()
{
    const mode_t mask = umask(0);  // the only way to read it; the run is single-threaded
    umask(mask);
    // A umask of 022 gives 0644.
    return 0666u & ~static_cast<unsigned>(mask);
}

void set_permissions(int fd, unsigned permissions) { (void)fchmod(fd, static_cast<mode_t>(permissions)); }

void prepare_pages_for_writing(void* block, std::size_t size)
{
#if defined(MADV_POPULATE_WRITE)
    // Only the whole pages inside the block: madvise wants a page boundary.
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down. With pages of 4096, a block at 5000 of 10000 bytes
    // gives 8192 to 12288, one whole page.
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
    // A small block may hold no whole page: 100 bytes at 5000 give a start of 8192 and an end of
    // 4096, and the unsigned difference would wrap.
    if (end > start)
        (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);  // older kernels refuse it
#else
    (void)block;
    (void)size;
#endif
}

std::string error_text(int error) { return std::strerror(error); }

unsigned process_number() { return static_cast<unsigned>(getpid()); }

// Keeps the pointer, not a copy, so the text must stay valid and unmoved until disarm_cleanup is
// given the same pointer.
bool arm_cleanup(const char* path)
{
    if (armed_paths == kCleanupPaths)
        return false;
    for (const char* volatile& slot : pending_temporaries)
        if (!slot) {
            // The slot is filled before the first handler goes in, so the handler finds the path
            // from the start.
            slot = path;
            break;
        }
    if (armed_paths++ > 0)
        return true;  // the handlers are in place already
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_resend;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
        // The earlier action is saved even for an ignored signal, since disarm_cleanup puts all of
        // them back alike.
        sigaction(kCleanupSignals[i], nullptr, &actions_before_cleanup[i]);
        if (actions_before_cleanup[i].sa_handler != SIG_IGN)
            sigaction(kCleanupSignals[i], &action, nullptr);
    }
    return true;
}

void disarm_cleanup(const char* path)
{
    bool found = false;
    // Slots are matched by pointer, not by text. A path armed twice loses one slot for each call.
    for (const char* volatile& slot : pending_temporaries)
        if (slot == path && !found) {
            slot = nullptr;
            found = true;
        }
    // An unknown path leaves the count alone; otherwise the handlers would go while other paths
    // are still armed.
    if (!found || --armed_paths > 0)
        return;
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
        sigaction(kCleanupSignals[i], &actions_before_cleanup[i], nullptr);
}

CleanupSignalsHeld::CleanupSignalsHeld()
{
    static_assert(sizeof(sigset_t) <= sizeof saved_mask_, "room for the saved signal mask");
    const sigset_t set = cleanup_signal_set();
    // A signal that comes while blocked stays pending. The mask as it was is saved, so one hold
    // inside another does not end the outer one.
    sigprocmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t*>(saved_mask_));
}

CleanupSignalsHeld::~CleanupSignalsHeld()
{
    // A pending signal is delivered here, once the slots and the files agree again.
    sigprocmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_mask_), nullptr);
}

}  // namespace os

CommandShell platform_command_shell() { return CommandShell::posix_shell; }
