// The log pass: reads one log line by line and hands each line that opens a
// piece to its capture, through a fixed chain of line tests.
#pragma once
#include <cstdint>

/// Cuts the log at `path`, whose date and time are in LogTable slot `slot`.
/// Always 0; a log that cannot be opened ends the run with code 2.
int16_t cutLog(const char* path, int16_t slot);
