// The line cleaner: turns a line into what stood on the screen left of the
// cursor when it ended. Backspaces (and Ctrl-Z) move back a column, tabs to
// the next multiple of 8, a double-byte character moves as a whole.
#pragma once
#include <cstddef>

#include "scan/failure.h"

/// Cleans the line of `length` bytes in place and sets `length` to the
/// cleaned line's. False when it runs past column 1023: the line is then
/// not to be used, and the run ends with cutBSStop().
bool cutBS(char* line, size_t& length);

/// The line cleaner's own stop: its message on the screen and code 2,
/// without the code's own line.
inline Failure cutBSStop() {
  Failure stop;
  stop.code = kExitCannotOpenLog;
  stop.screen = "cutBS>Too long string data.\n";
  stop.codeMessage = false;
  return stop;
}
