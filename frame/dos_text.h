// Text files read the DOS way, the same on every platform: carriage returns
// dropped, 0x1A ending the input, lines read in pieces of bounded length.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

constexpr std::size_t kMaxLinePiece = 99;

// Reads one piece of a line into `line`: up to and including the next line
// feed, at most kMaxLinePiece bytes after carriage returns are dropped. A
// carriage return is dropped and the byte after it is taken unexamined for
// being another one. A 0x1A byte ends the piece where it stands and is
// consumed. Returns false when no byte at all was read: the input is at its
// end (end of file, a read error, or a 0x1A byte next).
bool read_dos_line(std::FILE* file, std::string& line);
