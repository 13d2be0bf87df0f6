// The frame's system calls on Windows, through the C runtime's descriptors
// and the W forms of the system calls.
#include "frame/os.h"
#include "frame/platform.h"

#include "frame/unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

namespace os {
namespace {
int last_creation_errno = 0;
bool not_regular = false;  // what the last open_regular_for_reading found

// What look_at_output hands set_permissions for a read-only file.
constexpr unsigned kReadOnlyMark = 1;

int remembered(int fd)
{
    last_creation_errno = fd < 0 ? errno : 0;
    return fd;
}

std::wstring native_name(const std::string& name)
{
    std::u16string wide;
    if (!utf16_from_wtf8(name, wide))
        return std::wstring();  // no such name can exist here
    return std::wstring(wide.begin(), wide.end());
}

int open_with(const std::string& name, int flags)
{
    const std::wstring wide = native_name(name);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    return _wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// Whether an open or a rename of `name` was refused because another program
// has it open without sharing it (Windows says "access denied" then).
bool held_open_elsewhere(const std::string& name)
{
    const HANDLE handle =
        CreateFileW(native_name(name).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// A handle that only looks at the file the name leads to (links followed).
HANDLE look_at(const std::wstring& wide)
{
    return CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool file_information(const std::string& name, BY_HANDLE_FILE_INFORMATION& info)
{
    const std::wstring wide = native_name(name);
    const HANDLE handle = wide.empty() ? INVALID_HANDLE_VALUE : look_at(wide);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool got = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return got;
}

// The final path of the file a name leads to, as \\?\ plus a drive or UNC path.
std::string final_path(const std::wstring& wide)
{
    const HANDLE handle = look_at(wide);
    if (handle == INVALID_HANDLE_VALUE)
        return std::string();
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    CloseHandle(handle);
    if (length == 0 || length >= path.size())
        return std::string();
    path.resize(length);
    return wtf8_from_utf16(std::u16string(path.begin(), path.end()));
}
}  // namespace

int open_for_reading(const std::string& name) { return open_with(name, _O_RDONLY); }

int open_regular_for_reading(const std::string& name)
{
    not_regular = false;
    const int fd = open_with(name, _O_RDONLY);
    if (fd >= 0 && !is_regular_descriptor(fd)) {
        (void)_close(fd);
        not_regular = true;
        return -1;
    }
    return fd;
}

bool opened_but_not_regular() { return not_regular; }

int open_in_place(const std::string& name) { return remembered(open_with(name, _O_WRONLY | _O_CREAT | _O_TRUNC)); }

int open_existing_in_place(const std::string& name) { return remembered(open_with(name, _O_WRONLY | _O_TRUNC)); }

// Windows keeps no permission bits that others could read it by.
int create_exclusively(const std::string& name) { return remembered(open_with(name, _O_WRONLY | _O_CREAT | _O_EXCL)); }

int lock_exclusively(const std::string& name)
{
    const int fd = open_with(name, _O_RDWR | _O_CREAT);
    if (fd < 0)
        return -1;
    // One byte past the end: a lock region need not hold data, and the
    // file is never written.
    OVERLAPPED where{};
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (GetFileType(handle) == FILE_TYPE_DISK && LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where))
        return fd;
    _close(fd);
    errno = EACCES;
    return -1;
}

int duplicate(int fd) { return remembered(_dup(fd)); }

bool creation_refused_by_permission() { return last_creation_errno == EACCES || last_creation_errno == EPERM; }

bool creation_found_existing() { return last_creation_errno == EEXIST; }

long read(int fd, std::uint8_t* into, std::size_t count)
{
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
    return _read(fd, into, chunk);
}

long write(int fd, const std::uint8_t* bytes, std::size_t count)
{
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
    return _write(fd, bytes, chunk);
}

bool close(int fd) { return _close(fd) == 0; }

void set_binary_mode(int fd) { (void)_setmode(fd, _O_BINARY); }

bool is_regular_descriptor(int fd)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

// The file pointer is left at the new end, or where it was when the file
// cannot be made longer, so that the zeros can still be written there.
bool extend_with_zeros(int fd, std::uint64_t count)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    LARGE_INTEGER end{};
    if (handle == INVALID_HANDLE_VALUE || !SetFilePointerEx(handle, LARGE_INTEGER{}, &end, FILE_END) ||
        count > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max() - end.QuadPart))
        return false;
    LARGE_INTEGER length{};
    length.QuadPart = end.QuadPart + static_cast<LONGLONG>(count);
    if (SetFilePointerEx(handle, length, nullptr, FILE_BEGIN) && SetEndOfFile(handle))
        return true;
    (void)SetFilePointerEx(handle, end, nullptr, FILE_BEGIN);
    return false;
}

bool remove_file(const std::string& name)
{
    const std::wstring wide = native_name(name);
    return !wide.empty() && _wunlink(wide.c_str()) == 0;
}

bool make_directory(const std::string& name)
{
    const std::wstring wide = native_name(name);
    if (wide.empty()) {
        errno = ENOENT;
        return false;
    }
    return _wmkdir(wide.c_str()) == 0;
}

bool replace_file(const std::string& from, const std::string& to)
{
    if (MoveFileExW(native_name(from).c_str(), native_name(to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // The reason as an errno value, as every other failure here gives one;
    // EBUSY for a file that another program holds open.
    const DWORD error = GetLastError();
    switch (error == ERROR_ACCESS_DENIED && held_open_elsewhere(to) ? ERROR_SHARING_VIOLATION : error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: errno = EBUSY; break;
    case ERROR_ACCESS_DENIED: errno = EACCES; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_DISK_FULL: errno = ENOSPC; break;
    default: errno = EIO; break;
    }
    return false;
}

bool is_directory_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

bool is_absolute_name(const std::string& name)
{
    return !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
}

namespace {
constexpr char kLongPrefix[] = "\\\\?\\";

bool has_long_prefix(const std::string& name) { return name.compare(0, 4, kLongPrefix) == 0; }

// A \\?\ name with its parts after the root resolved as the system would
// resolve them in any other name: / as \, . dropped, .. taking one away.
std::string resolved_long_name(const std::string& name)
{
    std::string rest = name.substr(4);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = rest.find('\\', start);
        parts.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (i > 0 && (part.empty() || part == "."))
            continue;
        if (i > 0 && part == "..") {
            if (kept.size() > 1)  // never above the root (a drive, or UNC\server)
                kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string joined = kLongPrefix;
    for (std::size_t i = 0; i < kept.size(); ++i)
        joined += (i > 0 ? "\\" : "") + kept[i];
    return joined;
}
}  // namespace

std::string joined_name(const std::string& directory, const std::string& reference)
{
    const std::string joined = directory + reference;
    return has_long_prefix(joined) ? resolved_long_name(joined) : joined;
}

namespace {
// The last part of a file's name as the system makes the file: Win32 drops
// the dots and spaces that end it ("one.bgd." is one.bgd), but in a long
// name (\\?\ before it), which it takes as it is.
std::string name_made(const std::string& name, std::string part)
{
    if (has_long_prefix(name) || part == "." || part == "..")
        return part;
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.pop_back();
    return part;
}
}  // namespace

std::string real_name(const std::string& name)
{
    const std::wstring wide = native_name(name);
    std::string real =
        wide.empty() || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : final_path(wide);
    if (real.empty()) {  // not there yet: its directory's real name, and its last part
        std::size_t last = name.size();
        while (last > 0 && !is_directory_separator(name[last - 1]))
            --last;
        if (last == name.size())
            return std::string();  // a directory that is not there
        const std::string directory = real_name(last == 0 ? std::string(".") : name.substr(0, last));
        return directory.empty() ? std::string() : directory + "\\" + name_made(name, name.substr(last));
    }
    if (real.compare(0, 8, "\\\\?\\UNC\\") == 0)
        return "\\\\" + real.substr(8);
    return has_long_prefix(real) ? real.substr(4) : real;
}

bool same_name_part(const std::string& first, const std::string& second)
{
    std::u16string one;
    std::u16string other;
    if (!utf16_from_wtf8(first, one) || !utf16_from_wtf8(second, other))
        return first == second;
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(one.c_str()), static_cast<int>(one.size()),
                                reinterpret_cast<const wchar_t*>(other.c_str()), static_cast<int>(other.size()),
                                TRUE) == CSTR_EQUAL;
}

bool is_directory(const std::string& name)
{
    const std::wstring wide = native_name(name);
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

NameHolds what_name_holds(const std::string& name)
{
    const std::wstring wide = native_name(name);
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NameHolds::nothing : NameHolds::other;
    }
    const DWORD not_plain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (attributes & not_plain) ? NameHolds::other : NameHolds::regular_file;
}

// The C runtime's st_dev comes from a name's drive letter, so two names of
// one file on different letters (\\?\C:, subst) would differ there.
bool same_file(const std::string& first, const std::string& second)
{
    BY_HANDLE_FILE_INFORMATION one{};
    BY_HANDLE_FILE_INFORMATION other{};
    return file_information(first, one) && file_information(second, other) &&
           one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh &&
           one.nFileIndexLow == other.nFileIndexLow;
}

// A symbolic link (or a name through a junction) leads to the file that is
// replaced; the link stays. The final path is asked of every existing name:
// Wine shows a Unix link as a plain file, without the reparse attribute.
OutputTarget resolve_output(const std::string& name)
{
    OutputTarget target;
    target.path = name;
    const std::wstring wide = native_name(name);
    if (wide.empty() || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES)
        return target;
    const std::string resolved = final_path(wide);
    if (!resolved.empty())
        target.path = resolved;
    return target;
}

ExistingOutput look_at_output(const std::string& path)
{
    ExistingOutput found;
    const std::wstring wide = native_name(path);
    if (wide.empty() || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        found.replaceable = error == ERROR_FILE_NOT_FOUND;
        return found;
    }
    found.exists = true;
    BY_HANDLE_FILE_INFORMATION info{};
    found.replaceable =
        file_information(path, info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks == 1;
    found.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? kReadOnlyMark : 0;
    return found;
}

bool can_write_existing(const std::string& path)
{
    const int fd = open_with(path, _O_WRONLY);
    if (fd < 0 && errno == EACCES && held_open_elsewhere(path))
        errno = EBUSY;
    return fd >= 0 && close(fd);
}

unsigned new_file_permissions() { return 0; }

// The one bit Windows keeps of a replaced file: read-only (where it could
// be replaced at all, as under Wine run by root).
void set_permissions(int fd, unsigned permissions)
{
    if (!(permissions & kReadOnlyMark))
        return;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    FILE_BASIC_INFO basic{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return;
    basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    (void)SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
}

// Pages are left to come as they are first written.
void prepare_pages_for_writing(void*, std::size_t) {}

std::string error_text(int error)
{
    // The C runtime's words for EBUSY say nothing of the cause here.
    return error == EBUSY ? "another program has the file open" : std::strerror(error);
}

unsigned process_number() { return static_cast<unsigned>(GetCurrentProcessId()); }

// A signal cannot reach a Windows build in a way that could tidy up here.
bool arm_cleanup(const char*) { return true; }
void disarm_cleanup(const char*) {}

CleanupSignalsHeld::CleanupSignalsHeld() {}
CleanupSignalsHeld::~CleanupSignalsHeld() {}

}  // namespace os

CommandShell platform_command_shell() { return CommandShell::windows_cmd; }
