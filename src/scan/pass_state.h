// PassState: the lines that one log pass shares with every capture.
#pragma once

struct PassState {
  char currentLine[256];  ///< the line last read, NUL-terminated
  char workLine[256];     ///< a working copy of a line: a room line, a note body's look-ahead
};
