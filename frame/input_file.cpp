// InputFile and the chunked FileSource over it; ByteSource over memory.
#include "frame/input_file.h"

#include "frame/os.h"
#include "frame/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Moves the unread bytes to the front of the chunk and reads behind them. With 3 bytes left and 8
// wanted, it needs at least 5 more. Pointers into the chunk taken before a refill no longer mark
// the same bytes.
bool refill_from_file(ByteSource& bytes, std::size_t wanted)
{
    // Valid only for a ByteSource that is the first member of a FileSource.
    FileSource& source = *reinterpret_cast<FileSource*>(&bytes);
    if (!source.file || bytes.failed)
        return false;
    std::size_t kept = bytes_available(bytes);
    std::memmove(source.chunk, bytes.next, kept);
    wanted = std::min(wanted, sizeof source.chunk);
    while (kept < wanted && source.unread_limit > 0) {
        // Never zero here, so a read of 0 bytes can only mean the end or an error.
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

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& name, bool regular_only)
{
    close();
    failed_ = false;
    error_ = 0;
    if (is_directory_name(name)) {
        error_ = EISDIR;
        return false;
    }
    fd_ = regular_only ? os::open_regular_for_reading(name) : os::open_for_reading(name);
    // The value -1 marks a file that opened but is not regular, for which errno has no fitting
    // code.
    if (fd_ < 0)
        error_ = regular_only && os::opened_but_not_regular() ? -1 : errno;
    return fd_ >= 0;
}

std::string InputFile::failure_reason() const
{
    if (error_ == 0)
        return std::string();
    return error_ < 0 ? std::string("not a regular file") : os::error_text(error_);
}

void InputFile::use_standard_input()
{
    close();
    failed_ = false;
    fd_ = 0;
    // Set after close(), which resets ownership to true; descriptor 0 then stays open.
    owned_ = false;
    os::set_binary_mode(0);
}

void InputFile::close()
{
    if (fd_ >= 0 && owned_)
        (void)os::close(fd_);  // nothing of an input is lost by a failed close
    fd_ = -1;
    owned_ = true;
}

std::size_t InputFile::read_some(std::uint8_t* into, std::size_t count)
{
    // A failure sticks until the next open or use_standard_input.
    if (fd_ < 0 || failed_ || count == 0)
        return 0;
    const long got = os::read(fd_, into, count);
    failed_ = got < 0;
    if (failed_)
        error_ = errno;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::size_t InputFile::read(std::uint8_t* into, std::size_t count)
{
    std::size_t done = 0;
    // Pipes and terminals may return short counts, so only 0 ends the loop.
    while (done < count) {
        const std::size_t got = read_some(into + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

WholeRead read_rest(InputFile& file, std::string& bytes, std::size_t limit)
{
    std::uint8_t chunk[kInputChunkSize];
    for (;;) {
        // Asks for one byte past the limit to tell an exact fit from an excess: with limit 10 and
        // 10 bytes held, room is 1. The inner min stops the subtraction wrapping when `bytes`
        // starts out over the limit.
        const std::size_t room = std::min(sizeof chunk, limit - std::min(limit, bytes.size()) + 1);
        const std::size_t got = file.read_some(chunk, room);
        if (got == 0)
            break;
        bytes.append(reinterpret_cast<const char*>(chunk), got);
        if (bytes.size() > limit)
            return WholeRead::too_large;
    }
    return file.failed() ? WholeRead::failed : WholeRead::read;
}

WholeRead read_whole_file(const std::string& name, std::string& bytes, std::size_t limit, bool regular_only,
                          std::string* reason)
{
    InputFile file;
    const WholeRead read = file.open(name, regular_only) ? read_rest(file, bytes, limit) : WholeRead::cannot_open;
    // Stays empty for too_large, which is no file error.
    if (reason)
        *reason = file.failure_reason();
    return read;
}

void start_file_source(FileSource& source, InputFile& file, std::uint64_t limit, std::size_t read_size)
{
    source.file = &file;
    source.unread_limit = limit;
    // At least 1, since a zero-byte read would pass for the end of the file.
    source.read_size = std::min(std::max<std::size_t>(read_size, 1), sizeof source.chunk);
    // Starts empty, so the first request triggers the first read. The pointers lead into this
    // object's own chunk, so a copy would still point at the original.
    source.bytes = memory_source(source.chunk, 0);
    source.bytes.refill = refill_from_file;
}
