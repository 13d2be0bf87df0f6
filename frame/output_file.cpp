// OutputFile: where an output is written, and how it is put in place.
#include "frame/output_file.h"

#include "frame/input_file.h"
#include "frame/os.h"
#include "frame/paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace {
// A short name (so that a long output name leaves it room) unlikely to be
// taken; exclusive creation settles the rest.
std::string temporary_name(const std::string& directory, unsigned attempt)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uint64_t mix = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    mix ^= (std::uint64_t{os::process_number()} << 32) ^ (std::uint64_t{attempt} * 0x9E3779B97F4A7C15u);
    std::string name = directory + ".tw";
    for (int i = 0; i < 8; ++i) {
        mix ^= mix >> 29;
        mix *= 0xBF58476D1CE4E5B9u;
        name.push_back(kDigits[mix % 36]);
    }
    return name + ".tmp";
}

// Outcome of trying a new output's name before the build.
enum class NewName { can_be_made, is_a_device, refused };

// Makes the name and removes it at once: what the final rename would refuse
// (a name too long, reserved or with forbidden characters, an empty one)
// fails here instead. A name that opens a device keeps `fd` open on it.
NewName try_new_name(const std::string& name, int& fd)
{
    os::CleanupSignalsHeld held;
    fd = os::create_exclusively(name);
    if (fd < 0)
        return os::creation_found_existing() ? NewName::can_be_made : NewName::refused;
    if (!os::is_regular_descriptor(fd))
        return NewName::is_a_device;
    (void)os::close(fd);
    fd = -1;
    (void)os::remove_file(name);
    return NewName::can_be_made;
}
}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::create(const std::string& name)
{
    discard();
    failed_ = false;
    error_ = 0;
    used_ = 0;
    held_zeros_ = 0;
    if (create_or_fail(name))
        return true;
    remember_failure();
    return false;
}

void OutputFile::remember_failure()
{
    if (error_ == 0)
        error_ = errno;
}

std::string OutputFile::failure_reason() const { return error_ == 0 ? std::string() : os::error_text(error_); }

bool OutputFile::create_or_fail(const std::string& name)
{
    const os::OutputTarget target = os::resolve_output(name);
    if (target.open_descriptor >= 0) {
        fd_ = os::duplicate(target.open_descriptor);
        return fd_ >= 0;
    }
    if (target.names_other_process_file) {
        fd_ = os::open_in_place(name);
        return fd_ >= 0;
    }
    target_ = target.path;
    const os::ExistingOutput existing = os::look_at_output(target_);
    if (existing.replaceable && !existing.rename_refused) {
        if (existing.exists && !os::can_write_existing(target_))
            return false;  // a read-only file is not ours to replace
        if (!existing.exists) {
            const NewName tried = try_new_name(target_, fd_);
            if (tried != NewName::can_be_made)
                return tried == NewName::is_a_device;
        }
        if (create_beside(target_)) {
            final_permissions_ = existing.exists ? existing.permissions : os::new_file_permissions();
            return true;
        }
        // No inode, a quota, no memory: the old file stays, and nothing runs.
        if (!os::creation_refused_by_permission())
            return false;
    }
    // Not a regular file, or the directory takes no new file beside it.
    fd_ = existing.exists ? os::open_existing_in_place(name) : os::open_in_place(name);
    return fd_ >= 0;
}

bool OutputFile::create_beside(const std::string& target)
{
    const std::string directory = directory_part(target);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        os::CleanupSignalsHeld held;
        temporary_ = temporary_name(directory, attempt);
        fd_ = os::create_exclusively(temporary_);
        if (fd_ >= 0 && os::arm_cleanup(temporary_.c_str()))
            return true;
        if (fd_ >= 0) {  // more outputs at once than a signal can tidy up
            (void)os::close(fd_);
            fd_ = -1;
            (void)os::remove_file(temporary_);
            temporary_.clear();
            error_ = EMFILE;
            return false;
        }
        temporary_.clear();
        if (!os::creation_found_existing())
            return false;
    }
    return false;
}

namespace {
bool standard_output_closed = false;
}  // namespace

void mark_standard_output_closed() { standard_output_closed = true; }

void OutputFile::use_standard_output()
{
    discard();
    failed_ = standard_output_closed;
    error_ = standard_output_closed ? EBADF : 0;
    used_ = 0;
    held_zeros_ = 0;
    fd_ = 1;
    owned_ = false;
    os::set_binary_mode(1);
}

bool OutputFile::put(const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const long put = os::write(fd_, bytes, count);
        if (put == 0 && error_ == 0)
            error_ = ENOSPC;  // a write that takes nothing: the device is full
        if (put <= 0) {
            remember_failure();
            return false;
        }
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool OutputFile::flush()
{
    const bool written = used_ == 0 || put(buffer_, used_);
    used_ = 0;
    failed_ = failed_ || !written;
    return written;
}

void OutputFile::write(const std::uint8_t* bytes, std::size_t count)
{
    if (fd_ < 0 || failed_)
        return;
    if (held_zeros_ > 0)
        write_held_zeros();
    if (count >= sizeof buffer_) {
        if (flush() && !put(bytes, count))
            failed_ = true;
        return;
    }
    std::memcpy(space(count), bytes, count);
}

void OutputFile::write_zeros(std::size_t count)
{
    held_zeros_ += count;
    if (temporary_.empty() || fd_ < 0 || failed_)
        write_held_zeros();  // only a new file's end can be left to the file system
}

// Bytes follow the held zeros after all, or the output is not a new file:
// they are written as bytes.
void OutputFile::write_held_zeros()
{
    std::uint64_t count = held_zeros_;
    held_zeros_ = 0;
    while (count > 0) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof buffer_));
        std::memset(space(piece), 0, piece);
        count -= piece;
    }
}

std::uint8_t* OutputFile::space(std::size_t count)
{
    if (held_zeros_ > 0)
        write_held_zeros();
    if (used_ + count > sizeof buffer_ && fd_ >= 0 && !failed_)
        flush();
    if (used_ + count > sizeof buffer_)
        used_ = 0;  // after a failure the bytes go nowhere
    std::uint8_t* room = buffer_ + used_;
    used_ += count;
    return room;
}

bool OutputFile::commit() { return finish() && put_in_place(); }

bool OutputFile::finish()
{
    finished_ = false;
    if (fd_ < 0)
        return false;
    bool written = flush() && !failed_;
    // Zeros left at the end lengthen the file; where it cannot be made
    // longer so, they are written.
    if (written && held_zeros_ > 0 && !os::extend_with_zeros(fd_, held_zeros_)) {
        write_held_zeros();
        written = flush() && !failed_;
    }
    held_zeros_ = 0;
    if (!temporary_.empty() && written)
        os::set_permissions(fd_, final_permissions_);  // only now can others read it
    const bool closed = !owned_ || os::close(fd_);
    if (!closed)
        remember_failure();
    written = closed && written;
    fd_ = -1;
    owned_ = true;
    if (!written)
        discard();
    finished_ = written;
    return written;
}

bool OutputFile::put_in_place()
{
    if (!finished_)
        return false;
    finished_ = false;
    if (temporary_.empty())
        return true;
    os::CleanupSignalsHeld held;
    const bool replaced = os::replace_file(temporary_, target_);
    if (!replaced) {
        remember_failure();
        (void)os::remove_file(temporary_);
    }
    os::disarm_cleanup(temporary_.c_str());
    temporary_.clear();
    return replaced;
}

void OutputFile::discard()
{
    held_zeros_ = 0;
    finished_ = false;
    if (fd_ >= 0 && owned_)
        (void)os::close(fd_);
    fd_ = -1;
    owned_ = true;
    if (temporary_.empty())
        return;
    os::CleanupSignalsHeld held;
    (void)os::remove_file(temporary_);
    os::disarm_cleanup(temporary_.c_str());
    temporary_.clear();
}

std::size_t commit_together(OutputFile* const* outputs, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!outputs[i]->finish()) {
            for (std::size_t other = 0; other < count; ++other)
                outputs[other]->discard();
            return i;
        }
    }
    std::size_t failed = count;
    for (std::size_t i = 0; i < count; ++i)
        if (!outputs[i]->put_in_place() && failed == count)
            failed = i;
    return failed;
}

bool file_holds(const std::string& name, std::string_view bytes)
{
    if (!is_plain_file(name))
        return false;
    std::string held;
    return read_whole_file(name, held, bytes.size(), true) == WholeRead::read && held == bytes;
}

bool write_outputs_together(const std::vector<OutputBytes>& outputs, OutputFailure& failure)
{
    std::vector<std::unique_ptr<OutputFile>> files;
    std::vector<OutputFile*> pointers;
    std::vector<std::size_t> made;  // the index of each file made
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!outputs[i].standard_output && file_holds(outputs[i].name, outputs[i].bytes))
            continue;
        files.push_back(std::make_unique<OutputFile>());
        pointers.push_back(files.back().get());
        made.push_back(i);
        if (outputs[i].standard_output) {
            files.back()->use_standard_output();
        } else if (!files.back()->create(outputs[i].name)) {
            failure = {i, true, files.back()->failure_reason()};
            return false;
        }
        files.back()->write(reinterpret_cast<const std::uint8_t*>(outputs[i].bytes.data()), outputs[i].bytes.size());
    }
    const std::size_t failed = commit_together(pointers.data(), pointers.size());
    if (failed < pointers.size()) {
        failure = {made[failed], false, pointers[failed]->failure_reason()};
        return false;
    }
    return true;
}
