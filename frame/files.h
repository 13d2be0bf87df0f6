// The tools' files, with every outcome returned. Names are 8-bit text as
// typed (UTF-8 on Windows, where they are converted once for every call), and
// every input and output goes through the few routines below.
//
// A failed build never leaves a partial file under the output's name: an
// output that is a regular file (or is new) is written under a temporary name
// beside it and renamed over the name only once every byte is written and the
// file is closed. Devices, FIFOs and files with several hard links are written
// in place, as they cannot be replaced without breaking what they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// True for a directory; such a name cannot be opened as a file, as on DOS.
bool is_directory_name(const std::string& name);

// True when both names lead to one existing file (same name, or a link).
bool same_existing_file(const std::string& first, const std::string& second);

// An input file open for reading raw bytes; closed when it goes.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False when the file cannot be opened, or is a directory.
    bool open(const std::string& name);
    // Reads standard input (raw bytes, and left open at the end).
    void use_standard_input();
    void close();

    // Reads up to `count` bytes, fewer only at the end of the file or after
    // a read error, which `failed` then tells.
    std::size_t read(std::uint8_t* into, std::size_t count);
    // One read: whatever the file has ready, up to `count`; 0 at its end.
    std::size_t read_some(std::uint8_t* into, std::size_t count);
    bool failed() const { return failed_; }

private:
    int fd_ = -1;
    bool owned_ = true;
    bool failed_ = false;
};

// Unread input bytes, refilled from a file in bounded chunks or all in
// memory. Readers take bytes from [next, end) and ask for more by refill.
struct ByteSource {
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;
    // Makes at least `wanted` unread bytes available where the input still
    // has them; false when it has no more. Null for bytes all in memory.
    bool (*refill)(ByteSource& source, std::size_t wanted) = nullptr;
    bool failed = false;  // the input ended by a read error, not at its end
};

inline std::size_t bytes_available(const ByteSource& source)
{
    return static_cast<std::size_t>(source.end - source.next);
}

inline bool make_available(ByteSource& source, std::size_t wanted)
{
    return bytes_available(source) >= wanted || (source.refill && source.refill(source, wanted));
}

ByteSource memory_source(const std::uint8_t* bytes, std::size_t size);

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

void start_file_source(FileSource& source, InputFile& file, std::uint64_t limit = UINT64_MAX,
                       std::size_t read_size = kInputChunkSize);

constexpr std::size_t kOutputBufferSize = 32 * 1024;

// An output being written. Writes are buffered and large blocks go straight
// through; a failure is remembered and told by commit_output.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // discards what was not committed

    // False when the output cannot be created: nothing was made then.
    bool create(const std::string& name);
    // Writes to standard output (raw bytes), in place.
    void use_standard_output();

    void write(const std::uint8_t* bytes, std::size_t count);
    void write_zeros(std::size_t count);
    // Room for `count` bytes (at most kOutputBufferSize) to pack directly.
    std::uint8_t* space(std::size_t count);

    // Flushes and closes, then puts the file in place under its name. False
    // when anything failed: the old file is then as it was.
    bool commit();
    // Removes what was written (a file written in place keeps its bytes).
    void discard();

private:
    bool flush();
    bool put(const std::uint8_t* bytes, std::size_t count);

    int fd_ = -1;
    bool owned_ = true;
    bool failed_ = false;
    std::string target_;     // the name, or the file a symbolic link leads to
    std::string temporary_;  // empty when written in place
    std::size_t used_ = 0;
    std::uint8_t buffer_[kOutputBufferSize];
};

struct HeapFree {
    void operator()(std::uint8_t* block) const { std::free(block); }
};
using HeapBlock = std::unique_ptr<std::uint8_t[], HeapFree>;

// Empty on failure, including a request for zero bytes. The zeros come from
// calloc, so pages that are never written cost no memory.
HeapBlock allocate_zeroed(std::size_t size);

// "Error reading NAME." and the like, then "Aborting!".
void report_file_failure(const char* doing, const std::string& name);

// Puts the output in place; when that or any write failed, reports
// "Error writing NAME." and returns false (the old file is then as it was).
bool finish_output(OutputFile& output, const std::string& name);
