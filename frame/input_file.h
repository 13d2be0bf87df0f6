// Reading the tools' inputs: an input file (or standard input) read raw, and
// a ByteSource over it that is refilled chunk by chunk, never past a limit.
#pragma once

#include "frame/byte_source.h"

#include <cstddef>
#include <cstdint>
#include <string>

// An input file open for reading raw bytes; closed when it goes.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False when the file cannot be opened, or is a directory (as on DOS);
    // with `regular_only`, also when it is a FIFO or a device, and without
    // waiting for a FIFO's writer (a file that another file names).
    bool open(const std::string& name, bool regular_only = false);
    // Reads standard input (raw bytes, and left open at the end).
    void use_standard_input();
    void close();

    // Reads up to `count` bytes, fewer only at the end of the file or after
    // a read error, which `failed` then tells.
    std::size_t read(std::uint8_t* into, std::size_t count);
    // One read: whatever the file has ready, up to `count`; 0 at its end.
    std::size_t read_some(std::uint8_t* into, std::size_t count);
    bool failed() const { return failed_; }
    // Why the last open or read failed, as the system says it ("not a
    // regular file" for one refused so); empty when nothing failed.
    std::string failure_reason() const;

private:
    int fd_ = -1;
    bool owned_ = true;
    bool failed_ = false;
    int error_ = 0;  // the errno of the failure; -1 for a file that is not regular
};

enum class WholeRead { read, cannot_open, failed, too_large };

// The rest of the file into `bytes`, never more than `limit` bytes of it: a
// longer file is too_large, found by reading one byte past the limit.
WholeRead read_rest(InputFile& file, std::string& bytes, std::size_t limit);

// The whole file `name` into `bytes`, as read_rest reads it; why it could
// not be opened or read into `reason`, where given.
WholeRead read_whole_file(const std::string& name, std::string& bytes, std::size_t limit, bool regular_only = false,
                          std::string* reason = nullptr);

constexpr std::size_t kInputChunkSize = 64 * 1024;

// A file read chunk by chunk; at most `limit` bytes are ever read from it,
// at most `read_size` (up to kInputChunkSize) at a time.
struct FileSource {
    ByteSource bytes;  // first, so the refill can find its file
    InputFile* file = nullptr;
    std::uint64_t unread_limit = 0;
    std::size_t read_size = kInputChunkSize;
    std::uint8_t chunk[kInputChunkSize];
};

// Points `source` at `file`, which must outlive it; nothing is read yet.
void start_file_source(FileSource& source, InputFile& file, std::uint64_t limit = UINT64_MAX,
                       std::size_t read_size = kInputChunkSize);
