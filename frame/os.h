// The system calls behind the frame's files, private to the frame: one
// implementation per platform, os_posix.cpp or os_windows.cpp, chosen in
// frame/CMakeLists.txt. Names are 8-bit text as typed (WTF-8 on Windows,
// converted here for every call). Descriptors are the C runtime's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// Opens for reading: a descriptor, or -1 with the reason in errno.
int open_for_reading(const std::string& name);
// Only a regular file, and without waiting: a FIFO or a device is closed
// again at once (a FIFO with no writer would hold the open for ever).
int open_regular_for_reading(const std::string& name);
// True when the last open_regular_for_reading failed for what it found:
// neither missing nor refused, but no regular file.
bool opened_but_not_regular();
// Each of the four below returns a descriptor, or -1 with the reason in
// errno and kept for the next call to creation_refused_by_permission.
// Creates or truncates: a device, a FIFO, a file with several links.
int open_in_place(const std::string& name);
// Truncates an existing file; never makes one (a sticky directory's rules
// refuse O_CREAT on another user's file even when it exists).
int open_existing_in_place(const std::string& name);
// Makes a new file, never an existing one; readable by its owner alone, so
// no one else can open it before its final bits are set.
int create_exclusively(const std::string& name);
// A second descriptor on the same open file description.
int duplicate(int fd);
// Waits until this process alone holds the advisory lock of `name`, made
// empty where it is not there (its last link is never followed): a
// descriptor that holds it until closed, or -1 with the reason in errno.
// The system drops the lock of a process that ends, however it ends.
int lock_exclusively(const std::string& name);

// True when the last failed creation was refused by the directory's or the
// file system's permission (not by a lack of inodes, quota or memory).
bool creation_refused_by_permission();
// True when the last failed creation failed because the name exists.
bool creation_found_existing();

// Reads or writes up to `count` bytes (retried on EINTR); -1 on failure.
long read(int fd, std::uint8_t* into, std::size_t count);
long write(int fd, const std::uint8_t* bytes, std::size_t count);
// Makes the file `count` bytes longer, the new bytes zeros that the file
// system supplies; false, with the file as it was, where it cannot.
bool extend_with_zeros(int fd, std::uint64_t count);
// False when the close reported a failure (the descriptor is gone all the same).
bool close(int fd);
void set_binary_mode(int fd);
// True for a regular disk file, false for a device, FIFO or console.
bool is_regular_descriptor(int fd);

bool remove_file(const std::string& name);
// Makes the directory `name` (its parent there already); false with the
// reason in errno.
bool make_directory(const std::string& name);
// Puts `from` in place of `to`, atomically where the system can.
bool replace_file(const std::string& from, const std::string& to);

bool is_directory_separator(char c);
// A name that does not start from the working directory: /x; on Windows
// also \\x, C:x and \\?\ names.
bool is_absolute_name(const std::string& name);
// `directory` (empty, or ending in a separator) and a relative `reference`
// as one name. Windows takes a \\?\ name as it is, so there the separators
// are made its own and . and .. resolved here.
std::string joined_name(const std::string& directory, const std::string& reference);
// The name of a file as the system has it, absolute, links followed and
// letters in their own case; for a file not yet made, its directory's real
// name and its last part. Empty when even the directory cannot be found.
std::string real_name(const std::string& name);
// True when two names, or parts of names, are the same to this system
// (case-blind on Windows).
bool same_name_part(const std::string& first, const std::string& second);
bool is_directory(const std::string& name);
// What a name itself holds, its last link not followed: nothing, a plain
// regular file, or anything else (a link, a directory, a device, a FIFO).
enum class NameHolds { nothing, regular_file, other };
NameHolds what_name_holds(const std::string& name);
// True when both names lead to one existing file: the files' identity (device
// and inode, volume serial and file index) is compared, not their names.
bool same_file(const std::string& first, const std::string& second);

// Where an output name leads. A name that leads to an open file description
// (/dev/fd/N, /dev/stdout, /proc/self/fd/N, through links or not) gives its
// descriptor, to be written as it is; otherwise `path` is the file that the
// name's symbolic links end at, to be replaced while the links stay.
struct OutputTarget {
    std::string path;
    int open_descriptor = -1;
    bool names_other_process_file = false;  // another process's descriptor: written in place
};
OutputTarget resolve_output(const std::string& name);

// What an output's name holds now.
struct ExistingOutput {
    bool exists = false;
    bool replaceable = false;     // a regular file with a single link, or no file
    bool rename_refused = false;  // a sticky directory keeps another user's file
    unsigned permissions = 0;     // the bits a replacement keeps
};
ExistingOutput look_at_output(const std::string& path);
bool can_write_existing(const std::string& path);
// The bits a new file gets: 0666 less the umask.
unsigned new_file_permissions();
// Best effort: a file system without permission bits keeps what it has.
void set_permissions(int fd, unsigned permissions);

unsigned process_number();

// The system's words for an errno value ("No such file or directory").
std::string error_text(int error);

// Best effort: gives the pages of a block that is about to be written all
// over their memory at once, in place of a page fault for each page as it
// is first written. Nothing where the system cannot.
void prepare_pages_for_writing(void* block, std::size_t size);

// While armed, the cleanup signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) remove
// `path` and then end the run as they would have; a signal the caller had
// ignored stays ignored. Up to kCleanupPaths paths at once, for outputs that
// are put in place together (a level set's maps). Nothing on Windows, where
// no signal can tidy up.
constexpr int kCleanupPaths = 256;
// False when kCleanupPaths are armed already.
bool arm_cleanup(const char* path);
void disarm_cleanup(const char* path);

// Holds the cleanup signals off while a temporary file comes or goes, so
// that no signal finds it made but not yet known, or renamed but still known.
class CleanupSignalsHeld {
public:
    CleanupSignalsHeld();
    ~CleanupSignalsHeld();
    CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
    CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

private:
    alignas(16) unsigned char saved_mask_[128];  // a sigset_t, kept opaque here
};

}  // namespace os
