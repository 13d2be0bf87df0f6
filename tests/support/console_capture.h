// The tools' console output of an in-process run, captured in memory.
#pragma once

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
};
