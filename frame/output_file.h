// Writing the tools' outputs, so that a failed build never leaves a partial
// file under the output's name: buffered, every write and close checked, and
// a file replaced only when complete.
//
// A regular output with one link (or a new one) is written under a temporary
// name beside it, readable by its owner alone, and renamed over the name only
// once every byte is written, its final permission bits set and the file
// closed; a failure, a file-size limit or SIGINT, SIGTERM, SIGHUP or SIGQUIT
// remove the temporary file instead (only SIGKILL can leave a .tw*.tmp file
// behind; on Windows, where no signal can tidy up, so can Ctrl-C, Ctrl-Break
// or closing the console during a build). These are written in place, as they
// cannot be replaced without breaking what they are: devices, FIFOs, files
// with several hard links, another user's file in a sticky directory, a name
// of an open descriptor (/dev/fd/N, /dev/stdout; its open file is written at
// its offset), and a file whose directory refuses a new file by permission.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kOutputBufferSize = 32 * 1024;

// Said by the process at its start when standard output was closed (it is
// then opened on the null device, so that no file takes its number): an
// output written to standard output fails then, as it would have, rather
// than vanish.
void mark_standard_output_closed();

// An output being written. Writes are buffered and large blocks go straight
// through; a failure is remembered and told by commit.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // discards what was not committed

    // False when the output cannot be created: nothing was made or changed
    // then. A new name is tried first, so that a name the final rename would
    // refuse (too long, a reserved or forbidden one) fails here.
    bool create(const std::string& name);
    // Writes to standard output (raw bytes), in place.
    void use_standard_output();

    void write(const std::uint8_t* bytes, std::size_t count);
    // Zeros that end a new file are left to the file system to supply (the
    // file is made that much longer), not copied and stored; anywhere else
    // they are written like any bytes.
    void write_zeros(std::size_t count);
    // Room for `count` bytes (at most kOutputBufferSize) to pack directly.
    std::uint8_t* space(std::size_t count);

    // Flushes and closes, then puts the file in place under its name. False
    // when anything failed: the old file is then as it was.
    bool commit();
    // commit in two steps, for outputs that are replaced together: finish
    // writes, sets the bits and closes, and leaves the old file as it is
    // (on a failure the new one is gone); put_in_place then renames it.
    bool finish();
    bool put_in_place();
    // Why create, a write or the commit failed, as the system says it; empty
    // when nothing failed or the system gave no reason.
    std::string failure_reason() const;
    // Removes what was written (a file written in place keeps its bytes).
    void discard();

private:
    bool flush();
    bool put(const std::uint8_t* bytes, std::size_t count);
    void write_held_zeros();
    bool create_beside(const std::string& target);
    bool create_or_fail(const std::string& name);
    void remember_failure();

    int fd_ = -1;
    bool owned_ = true;
    bool failed_ = false;
    bool finished_ = false;
    int error_ = 0;          // the errno of the first failure
    std::string target_;     // the name, or the file a symbolic link leads to
    std::string temporary_;  // empty when written in place
    unsigned final_permissions_ = 0;
    std::size_t used_ = 0;
    std::uint64_t held_zeros_ = 0;  // zeros after the buffer, not yet written
    std::uint8_t buffer_[kOutputBufferSize];
};

// Finishes every one of `outputs`, then puts them all in place: when any
// cannot be written, none is replaced. Only a failed rename, after all were
// written, can leave some replaced and not others. Returns `count`, or the
// index of the first output that failed.
std::size_t commit_together(OutputFile* const* outputs, std::size_t count);

// One of several outputs of a run: its name and its bytes; on standard
// output (in place), `name` only names it.
struct OutputBytes {
    std::string name;
    std::string_view bytes;
    bool standard_output = false;
};
// Which output failed, whether it could not even be made, and why, as the
// system says it.
struct OutputFailure {
    std::size_t index = 0;
    bool creating = false;
    std::string reason;
};
// Makes and writes each output, then puts them in place with
// commit_together; nothing is made past a failure, and what was made is
// discarded. True when all are in place; otherwise `failure` tells. A
// regular file that holds an output's bytes already is left as it is,
// neither rewritten nor touched, so that what depends on it is not
// rebuilt (Ninja's restat).
bool write_outputs_together(const std::vector<OutputBytes>& outputs, OutputFailure& failure);

// Whether `name` is a regular file of exactly `bytes`.
bool file_holds(const std::string& name, std::string_view bytes);
