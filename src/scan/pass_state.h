// PassState: the lines and flags that one log pass shares with every capture.
#pragma once
#include <cstdint>

struct PassState {
  char currentLine[256];  ///< the line last read, NUL-terminated
  char workLine[256];     ///< a working copy of a line: a room line, a note body's look-ahead
  /// The board has two levels; set at its header and cleared by its first
  /// note start, so only that one makes the parent directory.
  int16_t nestedBoard = 0;
  /// Which block the note start writes: each is set and cleared within one
  /// note start.
  int16_t replacedNote = 0;
  int16_t newNote = 0;
  /// The new-note block keeps the line after the note line: set at each
  /// board header and by an archived change; cleared by a new-note block and
  /// at the end of a scan.
  int16_t keepFirstLine = 0;
};
