// Where a printer's text goes: passed on to a stream in blocks of 64 KiB,
// or, with no stream, kept whole in memory until the caller takes it. The
// numbers are formatted here, straight into the buffer, without printf: a
// listing is mostly numbers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

class TextOut {
public:
    // Null `stream`: everything is kept, for text() to take.
    explicit TextOut(std::FILE* stream)
        : stream_(stream), buffer_(new char[kBlockSize + kRoom]), size_(kBlockSize + kRoom)
    {
    }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut() { flush(); }

    void add(std::string_view text)
    {
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        used_ += text.size();
    }
    void add(char c)
    {
        *room(1) = c;
        ++used_;
    }
    // In decimal, without leading zeros.
    void add_decimal(std::uint64_t value)
    {
        int length = 1;
        for (std::uint64_t rest = value / 10; rest != 0; rest /= 10)
            ++length;
        char* at = room(static_cast<std::size_t>(length)) + length;
        do {
            *--at = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        used_ += static_cast<std::size_t>(length);
    }
    // In upper-case hexadecimal, `digits` of them at least (8 at most).
    void add_hex(unsigned value, int digits)
    {
        static const char kHex[] = "0123456789ABCDEF";
        int length = 1;
        for (unsigned rest = value >> 4; rest != 0 && length < 8; rest >>= 4)
            ++length;
        length = length < digits ? digits : length;
        char* at = room(static_cast<std::size_t>(length)) + length;
        for (int i = 0; i < length; ++i, value >>= 4)
            *--at = kHex[value & 15];
        used_ += static_cast<std::size_t>(length);
    }
    // Writing straight into the buffer: room for `count` bytes, filled with
    // put() and put_decimal(), then end_write() with where the text ends.
    char* begin_write(std::size_t count) { return room(count); }
    void end_write(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    template <std::size_t N> static char* put(char* at, const char (&text)[N])
    {
        std::memcpy(at, text, N - 1);  // a size known when compiling: a few moves
        return at + N - 1;
    }
    // Most numbers of a listing are below 1000: those take a table look-up.
    static char* put_decimal(char* at, std::uint32_t value)
    {
        if (value < 10) {
            *at = static_cast<char>('0' + value);
            return at + 1;
        }
        if (value < 100) {
            std::memcpy(at, kDigitPairs + 2 * value, 2);
            return at + 2;
        }
        if (value < 1000) {
            *at = static_cast<char>('0' + value / 100);
            std::memcpy(at + 1, kDigitPairs + 2 * (value % 100), 2);
            return at + 3;
        }
        char digits[10];
        char* first = digits + sizeof digits;
        do {
            *--first = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        const std::size_t length = static_cast<std::size_t>(digits + sizeof digits - first);
        std::memcpy(at, first, length);
        return at + length;
    }

    // Passes on what is kept (nothing without a stream).
    void flush()
    {
        if (!stream_ || used_ == 0)
            return;
        (void)std::fwrite(buffer_.get(), 1, used_, stream_);  // told by ferror at the end
        used_ = 0;
    }
    std::string_view text() const { return std::string_view(buffer_.get(), used_); }
    // Room for `count` bytes in all, at once (without a stream).
    void reserve(std::size_t count)
    {
        if (count > size_)
            grow(count);
    }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr char kDigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    static constexpr std::size_t kRoom = 256;  // past a block, for what one add brings

    // Room for `count` more bytes: a full block goes to the stream first,
    // and without a stream the buffer grows.
    char* room(std::size_t count)
    {
        if (stream_ && used_ >= kBlockSize)
            pass_on_block();
        if (used_ + count > size_)
            grow(std::max(size_ * 2, used_ + count));
        return buffer_.get() + used_;
    }
    // Exactly one block, a multiple of any stream buffer's size, so that the
    // C library writes it in one call; the rest waits for the next.
    void pass_on_block()
    {
        (void)std::fwrite(buffer_.get(), 1, kBlockSize, stream_);  // told by ferror at the end
        used_ -= kBlockSize;
        std::memmove(buffer_.get(), buffer_.get() + kBlockSize, used_);
    }
    // Only what is used is copied, and nothing is zeroed.
    void grow(std::size_t size)
    {
        std::unique_ptr<char[]> larger(new char[size]);
        std::memcpy(larger.get(), buffer_.get(), used_);
        buffer_ = std::move(larger);
        size_ = size;
    }

    std::FILE* stream_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_;
    std::size_t used_ = 0;
};
