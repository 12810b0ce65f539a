// The BoardSelectionList: the board headers a format file names. With a
// list loaded only those boards are cut.
#pragma once
#include <cstdint>

#include "platform/dir_search.h"

struct BoardSelectionList {
  static constexpr int kCapacity = 32;
  char entries[kCapacity][128];  ///< as read, line end included
  int16_t count = 0;
  bool formatFileRead = false;   ///< a format file was read, even an empty one
  FileId formatFile;             ///< which file it was: never a log
};

extern BoardSelectionList boardList;

/// Reads the format file named after `firstArgument` ("SEL.TXT" gives
/// "SEL.fmt"). Ends the run with code 7 when it cannot be opened or read, or holds
/// more entries than the list.
void loadBoardList(const char* firstArgument);

/// True when `header`, line end included, equals an entry.
bool isListedBoard(const char* header);
