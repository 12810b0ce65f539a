// PassState: the lines and flags that one log pass shares with every capture.
#pragma once
#include <cstdint>

struct PassState {
  char currentLine[256];     ///< the line last read, NUL-terminated
  char workLine[256];        ///< a working copy of a line
  int16_t nestedBoard = 0;   ///< the board being entered has two levels
  int16_t replacedNote = 0;
  int16_t keepFirstLine = 0;
  int16_t newNote = 0;
};
