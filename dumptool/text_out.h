// Where a printer's text goes: passed on to a stream in blocks of 64 KiB,
// or, with no stream, kept whole in memory until the caller takes it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class TextOut {
public:
    // Null `stream`: everything is kept, for text() to take.
    explicit TextOut(std::FILE* stream) : stream_(stream) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut() { flush(); }

    void add(std::string_view text)
    {
        pending_ += text;
        if (stream_ && pending_.size() >= kBlockSize)
            flush();
    }
    // Passes on what is kept (nothing without a stream).
    void flush()
    {
        if (!stream_ || pending_.empty())
            return;
        (void)std::fwrite(pending_.data(), 1, pending_.size(), stream_);  // told by ferror at the end
        pending_.clear();
    }
    const std::string& text() const { return pending_; }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    std::FILE* stream_;
    std::string pending_;
};
