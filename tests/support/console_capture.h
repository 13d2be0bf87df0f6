// The tools' console output of an in-process run, captured in memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class ConsoleCapture {
public:
    ConsoleCapture();  // from now on the console goes here
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    ~ConsoleCapture();  // back to standard output

    // Everything printed so far.
    std::string text() const;

private:
    std::FILE* stream_;
    char* memory_ = nullptr;  // where the C library keeps the text in memory
    std::size_t memory_size_ = 0;
};
