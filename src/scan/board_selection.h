// The BoardSelectionList: the board headers a format file names. With a
// list loaded only those boards are cut. Run control reads the format
// file; the board capture asks the list.
#pragma once
#include <cstdint>

#include "store/dir_search.h"

struct BoardSelectionList {
  static constexpr int kCapacity = 32;
  char entries[kCapacity][128];  ///< as read, line end included
  int16_t count = 0;
  bool formatFileRead = false;   ///< a format file was read, even an empty one
  FileId formatFile;             ///< which file it was: never a log
};

/// True when `header`, line end included, equals an entry.
bool isListedBoard(const BoardSelectionList& list, const char* header);
