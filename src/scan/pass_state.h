// PassState: what one log pass shares with every capture.
#pragma once
#include <cstdint>

struct PassState {
  const char* logPath = "";  ///< opens the log; with -d deletes it
  int16_t slot = 0;          ///< the log's slot in the LogTable
  char currentLine[256];     ///< the line last read, NUL-terminated
  char workLine[256];        ///< a working copy of a line
  int16_t nestedBoard = 0;
  int16_t replacedNote = 0;
  int16_t keepFirstLine = 0;
  int16_t newNote = 0;
  bool logDeleted = false;   ///< the end-of-log step removed the log
};

extern PassState passState;
