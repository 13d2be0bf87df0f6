/*
 * Reads and writes files through raw descriptors, with one set of OS calls for Windows and one for
 * POSIX beneath shared classes. An InputFile fills a FileSource's chunk when a reader asks its
 * ByteSource for more. An OutputFile gathers bytes in a buffer and, where the target can be
 * replaced, sends them to a temporary file beside it, which commit renames into place and discard
 * removes. Other targets are truncated and written directly. On POSIX a signal handler knows the
 * temporary through one global pointer, so the steps that make, rename or remove it run with those
 * signals held.
 */
#include "frame/files.h"

#include "frame/console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include "frame/unicode.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Declared early because the POSIX follow_symbolic_links needs it before its definition.
std::string directory_of(const std::string& name);

// The OS calls behind the routines, one set per platform.
#if defined(_WIN32)
std::wstring native_name(const std::string& name)
{
    std::u16string wide;
    // An empty result stands for a name that cannot be converted; the open calls below turn it
    // into -1.
    if (!utf16_from_wtf8(name, wide))
        return std::wstring();  // no such name can exist here
    return std::wstring(wide.begin(), wide.end());
}

int open_for_reading(const std::string& name)
{
    const std::wstring wide = native_name(name);
    // Binary mode keeps the C runtime from translating line ends and from taking 0x1A as the end
    // of the file.
    return wide.empty() ? -1 : _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int open_in_place(const std::string& name)
{
    const std::wstring wide = native_name(name);
    return wide.empty()
               ? -1
               : _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int create_exclusively(const std::string& name)
{
    const std::wstring wide = native_name(name);
    // _O_EXCL makes the call fail with EEXIST when the name is taken, which OutputFile::create
    // relies on to try another.
    return wide.empty()
               ? -1
               : _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long os_read(int fd, std::uint8_t* into, std::size_t count)
{
    // _read returns an int, so a request is capped at 2^30 bytes to keep its count positive.
    // Callers loop over short reads.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
    return _read(fd, into, chunk);
}

long os_write(int fd, const std::uint8_t* bytes, std::size_t count)
{
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
    return _write(fd, bytes, chunk);
}

bool close_file(int fd) { return _close(fd) == 0; }

void set_binary_mode(int fd) { (void)_setmode(fd, _O_BINARY); }

bool remove_file(const std::string& name)
{
    const std::wstring wide = native_name(name);
    return !wide.empty() && _wunlink(wide.c_str()) == 0;
}

bool replace_file(const std::string& from, const std::string& to)
{
    return MoveFileExW(native_name(from).c_str(), native_name(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::filesystem::path filesystem_path(const std::string& name) { return std::filesystem::path(native_name(name)); }

bool is_directory_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

std::string follow_symbolic_links(const std::string& name) { return name; }

// What the output's name holds now.
struct ExistingOutput {
    // When this is false and replaceable is true, the name is free for a new file.
    bool exists = false;
    bool replaceable = false;  // a regular file with a single link
};

// Windows keeps no permission bits that a new file would lose.
void keep_permissions(int, const ExistingOutput&) {}

ExistingOutput look_at_output(const std::string& name)
{
    ExistingOutput found;
    const std::wstring wide = native_name(name);
    if (wide.empty() || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only a missing file leaves the name free. Any other error leaves both fields false, and
        // create then opens the name in place.
        found.replaceable = error == ERROR_FILE_NOT_FOUND;
        return found;
    }
    found.exists = true;
    // Backup semantics are what lets CreateFileW open a directory, whose attribute is then tested
    // below. Asking for attributes alone, with full sharing, avoids conflicts with others that
    // have the file open.
    const HANDLE handle =
        CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return found;
    BY_HANDLE_FILE_INFORMATION info{};
    found.replaceable = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks == 1;
    CloseHandle(handle);
    return found;
}

bool can_write_existing(const std::string& name)
{
    const std::wstring wide = native_name(name);
    // Opened without _O_TRUNC, so the test leaves the contents alone.
    const int fd = wide.empty() ? -1 : _wopen(wide.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    return fd >= 0 && close_file(fd);
}

unsigned process_number() { return static_cast<unsigned>(GetCurrentProcessId()); }

// A signal cannot reach a Windows build in a way that could tidy up here.
void arm_cleanup(const char*) {}
void disarm_cleanup() {}
#else
int open_for_reading(const std::string& name) { return open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }

int open_in_place(const std::string& name)
{
    return open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
}

// 0666 less the umask, like any new file.
int create_exclusively(const std::string& name)
{
    return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}

long os_read(int fd, std::uint8_t* into, std::size_t count)
{
    // A signal that interrupts the call before any byte moved gives EINTR, which is no failure, so
    // the call is repeated.
    for (;;) {
        const ssize_t got = ::read(fd, into, count);
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

long os_write(int fd, const std::uint8_t* bytes, std::size_t count)
{
    for (;;) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put >= 0 || errno != EINTR)
            return static_cast<long>(put);
    }
}

// On Linux the descriptor is gone even when close reports EINTR.
bool close_file(int fd) { return ::close(fd) == 0 || errno == EINTR; }

void set_binary_mode(int) {}

bool remove_file(const std::string& name) { return unlink(name.c_str()) == 0; }

// rename swaps the name in one step, so others see either the old file or the complete new one.
// Both names must be on one file system, hence the temporary beside its target.
bool replace_file(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

std::filesystem::path filesystem_path(const std::string& name) { return std::filesystem::path(name); }

bool is_directory_separator(char c) { return c == '/'; }

std::string read_link(const std::string& name)
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(name.c_str(), target.data(), target.size());
        if (length < 0)
            return std::string();
        // readlink cuts a long target without telling, so a result that fills the buffer may be
        // incomplete. A target of 300 bytes fills the first 256, then fits in 512.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// The output replaces the file a link leads to, and the link stays.
std::string follow_symbolic_links(const std::string& name)
{
    constexpr int kMaxLinks = 40;  // as the kernel's own limit for a lookup
    std::string path = name;
    // Each round replaces the path by the link's target, and links that form a circle stop at the
    // limit. A link to a missing file yields that missing name, so the output is created where the
    // link points.
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        const std::string target = read_link(path);
        if (target.empty())
            break;
        // A relative target counts from the link's own directory: out/latest leading to v2.png
        // gives out/v2.png.
        path = target[0] == '/' ? target : directory_of(path) + target;
    }
    return path;
}

struct ExistingOutput {
    bool exists = false;
    bool replaceable = false;
    mode_t permissions = 0;
};

ExistingOutput look_at_output(const std::string& name)
{
    ExistingOutput found;
    struct stat status {};
    if (stat(name.c_str(), &status) != 0) {
        found.replaceable = errno == ENOENT;
        return found;
    }
    found.exists = true;
    // A file with several links is not replaceable, because a rename would change this name alone
    // and leave the others with the old contents.
    found.replaceable = S_ISREG(status.st_mode) && status.st_nlink == 1;
    found.permissions = status.st_mode & 0777;
    return found;
}

// Needed because rename asks for write permission on the directory, not on the file, and would
// replace a read-only file without complaint.
bool can_write_existing(const std::string& name)
{
    const int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return fd >= 0 && close_file(fd);
}

// fchmod ignores the umask, so the new file gets exactly the permission bits of the one it
// replaces.
void keep_permissions(int fd, const ExistingOutput& replaced) { (void)fchmod(fd, replaced.permissions); }

unsigned process_number() { return static_cast<unsigned>(getpid()); }

// The temporary file of the build under way, for the signal handler.
const char* volatile pending_temporary = nullptr;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Entry i holds the action that kCleanupSignals[i] had before arm_cleanup, for disarm_cleanup to
// restore.
struct sigaction actions_before_cleanup[std::size(kCleanupSignals)];

// Removes the temporary, then lets the signal act as if it had never been caught, so that the
// parent sees a process ended by that signal. Only async-signal-safe calls may be made here.
void remove_temporary_and_resend(int signal_number)
{
    if (const char* path = pending_temporary)
        (void)unlink(path);
    (void)signal(signal_number, SIG_DFL);
    // The signal is blocked while its handler runs. Unblocking it lets the raise below take effect
    // at once.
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

// A signal the caller had ignored (nohup) stays ignored.
void arm_cleanup(const char* path)
{
    // The path is stored, not copied, so the string behind it must stay unchanged until
    // disarm_cleanup. It is set before the handlers are installed, so that they find it.
    pending_temporary = path;
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_resend;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
        sigaction(kCleanupSignals[i], nullptr, &actions_before_cleanup[i]);
        if (actions_before_cleanup[i].sa_handler != SIG_IGN)
            sigaction(kCleanupSignals[i], &action, nullptr);
    }
}

void disarm_cleanup()
{
    // The old actions come back before the pointer is cleared, the reverse of arming.
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
        sigaction(kCleanupSignals[i], &actions_before_cleanup[i], nullptr);
    pending_temporary = nullptr;
}
#endif

// Holds the cleanup signals off while a temporary file comes or goes, so
// that no signal finds it made but not yet known, or renamed but still known.
class CleanupSignalsHeld {
public:
#if defined(_WIN32)
    CleanupSignalsHeld() {}
#else
    CleanupSignalsHeld()
    {
        const sigset_t set = cleanup_signal_set();
        // Saves the caller's mask, so that signals blocked before stay blocked afterwards. One
        // that arrives meanwhile stays pending and is delivered when the destructor restores the
        // mask.
        sigprocmask(SIG_BLOCK, &set, &before_);
    }
    ~CleanupSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
#endif
};

// Keeps the separator, so a file name can be appended directly: a/b.png gives a/, and b.png gives
// an empty string, meaning the current directory.
std::string directory_of(const std::string& name)
{
    std::size_t at = name.size();
    while (at > 0 && !is_directory_separator(name[at - 1]))
        --at;
    return name.substr(0, at);
}

// A short name (so that a long output name leaves it room) unlikely to be
// taken; exclusive creation settles the rest.
std::string temporary_name(const std::string& directory, unsigned attempt)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uint64_t mix = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The process number separates tools running at once, and the attempt changes the name even
    // when the clock has not moved on.
    mix ^= (std::uint64_t{process_number()} << 32) ^ (std::uint64_t{attempt} * 0x9E3779B97F4A7C15u);
    std::string name = directory + ".tw";
    // Eight characters from 36 make a name of 15 in all: .tw, the eight, then .tmp.
    for (int i = 0; i < 8; ++i) {
        mix ^= mix >> 29;
        mix *= 0xBF58476D1CE4E5B9u;
        name.push_back(kDigits[mix % 36]);
    }
    return name + ".tmp";
}

// Moves the unread bytes to the front of the chunk and reads behind them until enough are there. A
// request larger than the chunk is cut to its size, and the result is judged by that.
bool refill_from_file(ByteSource& bytes, std::size_t wanted)
{
    // Valid only while bytes is the first member of FileSource, so that both share one address.
    FileSource& source = *reinterpret_cast<FileSource*>(&bytes);
    if (!source.file || bytes.failed)
        return false;
    std::size_t kept = bytes_available(bytes);
    // The unread bytes may overlap their new place, which memcpy does not allow.
    std::memmove(source.chunk, bytes.next, kept);
    wanted = std::min(wanted, sizeof source.chunk);
    while (kept < wanted && source.unread_limit > 0) {
        // Each read is bounded by the free part of the chunk, the read size and what is left of
        // the limit. With a limit of 10 and a read size of 4, full reads take 4, 4 and 2 bytes.
        const std::size_t room =
            std::min<std::uint64_t>(std::min(sizeof source.chunk - kept, source.read_size), source.unread_limit);
        const std::size_t got = source.file->read_some(source.chunk + kept, room);
        kept += got;
        source.unread_limit -= got;
        if (got == 0) {
            bytes.failed = source.file->failed();
            source.unread_limit = 0;  // at its end: never read again
        }
    }
    bytes.next = source.chunk;
    bytes.end = source.chunk + kept;
    return kept >= wanted;
}
}  // namespace

bool is_directory_name(const std::string& name)
{
    // The overload with an error code does not throw; a name that cannot be examined counts as no
    // directory.
    std::error_code error;
    return std::filesystem::is_directory(filesystem_path(name), error);
}

bool same_existing_file(const std::string& first, const std::string& second)
{
    std::error_code error;
    // Compares the files themselves, so two spellings or links of one file match. False when
    // either cannot be examined.
    return std::filesystem::equivalent(filesystem_path(first), filesystem_path(second), error);
}

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& name)
{
    close();
    failed_ = false;
    // POSIX would open a directory for reading and fail only at the first read.
    if (is_directory_name(name))
        return false;
    fd_ = open_for_reading(name);
    return fd_ >= 0;
}

void InputFile::use_standard_input()
{
    close();
    failed_ = false;
    fd_ = 0;
    // Descriptor 0 belongs to the process, so close only forgets it.
    owned_ = false;
    set_binary_mode(0);
}

void InputFile::close()
{
    if (fd_ >= 0 && owned_)
        (void)close_file(fd_);  // nothing of an input is lost by a failed close
    fd_ = -1;
    owned_ = true;
}

// Zero means the end, a failure or nothing to read; failed_ tells a failure, and holds until the
// file is opened anew.
std::size_t InputFile::read_some(std::uint8_t* into, std::size_t count)
{
    if (fd_ < 0 || failed_ || count == 0)
        return 0;
    const long got = os_read(fd_, into, count);
    failed_ = got < 0;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// Repeats short reads, as pipes give, so fewer than count bytes means the end or a failure.
std::size_t InputFile::read(std::uint8_t* into, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const std::size_t got = read_some(into + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

ByteSource memory_source(const std::uint8_t* bytes, std::size_t size)
{
    ByteSource source;
    source.next = bytes;
    source.end = bytes + size;
    return source;
}

void start_file_source(FileSource& source, InputFile& file, std::uint64_t limit, std::size_t read_size)
{
    source.file = &file;
    source.unread_limit = limit;
    // At least 1, because a read of zero bytes would be taken for the end of the input.
    source.read_size = std::min(std::max<std::size_t>(read_size, 1), sizeof source.chunk);
    // Starts empty, so the first request for a byte goes to refill_from_file.
    source.bytes = memory_source(source.chunk, 0);
    source.bytes.refill = refill_from_file;
}

OutputFile::~OutputFile() { discard(); }

// Tries for a temporary file first, and falls back to writing in place for devices, files with
// several links, or directories that take no new file. An output still under way is discarded.
bool OutputFile::create(const std::string& name)
{
    discard();
    failed_ = false;
    used_ = 0;
    target_ = follow_symbolic_links(name);
    const ExistingOutput existing = look_at_output(target_);
    if (existing.replaceable && (!existing.exists || can_write_existing(target_))) {
        const std::string directory = directory_of(target_);
        for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            // Held through the attempt, so that creating the file and arming its cleanup are one
            // step to a signal.
            CleanupSignalsHeld held;
            temporary_ = temporary_name(directory, attempt);
            fd_ = create_exclusively(temporary_);
            if (fd_ >= 0) {
                arm_cleanup(temporary_.c_str());
            } else {
                temporary_.clear();
                // Only a taken name is worth another attempt; other errors would recur.
                if (errno != EEXIST)
                    break;
            }
        }
        if (fd_ >= 0) {
            if (existing.exists)
                keep_permissions(fd_, existing);
            return true;
        }
    } else if (existing.exists && existing.replaceable) {
        return false;  // a read-only file is not ours to replace
    }
    // Not a regular file, or no room for a new one beside it.
    fd_ = open_in_place(name);
    return fd_ >= 0;
}

void OutputFile::use_standard_output()
{
    discard();
    failed_ = false;
    used_ = 0;
    fd_ = 1;
    owned_ = false;
    set_binary_mode(1);
}

bool OutputFile::put(const std::uint8_t* bytes, std::size_t count)
{
    // A write may take only part of the bytes, so the rest is offered again.
    while (count > 0) {
        const long put = os_write(fd_, bytes, count);
        if (put <= 0)
            return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool OutputFile::flush()
{
    const bool written = used_ == 0 || put(buffer_, used_);
    // The buffer is emptied even after a failure; failed_ keeps the loss known until commit.
    used_ = 0;
    failed_ = failed_ || !written;
    return written;
}

void OutputFile::write(const std::uint8_t* bytes, std::size_t count)
{
    if (fd_ < 0 || failed_)
        return;
    // Large blocks bypass the buffer, after a flush that keeps the bytes in order.
    if (count >= sizeof buffer_) {
        if (flush() && !put(bytes, count))
            failed_ = true;
        return;
    }
    std::memcpy(space(count), bytes, count);
}

void OutputFile::write_zeros(std::size_t count)
{
    while (count > 0) {
        const std::size_t piece = std::min(count, sizeof buffer_);
        std::memset(space(piece), 0, piece);
        count -= piece;
    }
}

// Reserves count bytes in the buffer for the caller to fill at once. The count must not exceed the
// buffer's size, and the pointer holds only until the next call that writes or flushes.
std::uint8_t* OutputFile::space(std::size_t count)
{
    if (used_ + count > sizeof buffer_ && fd_ >= 0 && !failed_)
        flush();
    if (used_ + count > sizeof buffer_)
        used_ = 0;  // after a failure the bytes go nowhere
    std::uint8_t* room = buffer_ + used_;
    used_ += count;
    return room;
}

bool OutputFile::commit()
{
    if (fd_ < 0)
        return false;
    bool written = flush() && !failed_;
    // The close stands first so that it runs even after a failed write. It can report a late write
    // error, so its result counts before the rename.
    written = (!owned_ || close_file(fd_)) && written;
    fd_ = -1;
    owned_ = true;
    if (temporary_.empty())
        return written;
    CleanupSignalsHeld held;
    if (!(written && replace_file(temporary_, target_))) {
        (void)remove_file(temporary_);
        written = false;
    }
    // The handler's pointer leads into temporary_, so it is dropped before the string is cleared.
    disarm_cleanup();
    temporary_.clear();
    return written;
}

void OutputFile::discard()
{
    // Closed before removal, since Windows does not delete a file the C runtime holds open.
    if (fd_ >= 0 && owned_)
        (void)close_file(fd_);
    fd_ = -1;
    owned_ = true;
    if (temporary_.empty())
        return;
    CleanupSignalsHeld held;
    (void)remove_file(temporary_);
    disarm_cleanup();
    temporary_.clear();
}

HeapBlock allocate_zeroed(std::size_t size)
{
    // Null also means that memory ran out, so a caller must look at the size to tell the two
    // apart.
    if (size == 0)
        return nullptr;
    return HeapBlock(static_cast<std::uint8_t*>(std::calloc(size, 1)));
}

void report_file_failure(const char* doing, const std::string& name)
{
    console_print("Error %s %s.\nAborting!\n", doing, name.c_str());
}

bool finish_output(OutputFile& output, const std::string& name)
{
    if (output.commit())
        return true;
    report_file_failure("writing", name);
    return false;
}
