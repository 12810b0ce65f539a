// The line cleaner: turns a line into what stood on the screen left of the
// cursor when it ended. Backspaces (and Ctrl-Z) move back a column, tabs to
// the next multiple of 8, a double-byte character moves as a whole.
#pragma once
#include <cstddef>

/// Cleans `line` in place and returns it. A line that runs past column
/// 1023 ends the program with "cutBS>Too long string data." and code 2.
char* cutBS(char* line);

/// As cutBS, returning the cleaned line's length.
size_t cleanLine(char* line);

/// As cleanLine, for a line of `length` bytes.
size_t cleanLine(char* line, size_t length);
