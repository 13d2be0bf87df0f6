// The exit statuses shared by both tools.
#pragma once

// The process reports 8 bits, so this is seen as 255.
constexpr int kStatusAbort = -1;
constexpr int kStatusViewed = 0;

// What the system reports for a routine's result: its low 8 bits, the same on
// every platform.
constexpr int exit_status_byte(int result) { return result & 0xFF; }
