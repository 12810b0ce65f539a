// The BoardSelectionList: the board headers a format file names. With a
// list loaded only those boards are cut.
#pragma once
#include <cstdint>
#include <string>

#include "store/dir_search.h"

struct Store;

struct BoardSelectionList {
  static constexpr int kCapacity = 32;
  char entries[kCapacity][128];  ///< as read, line end included
  int16_t count = 0;
  bool formatFileRead = false;   ///< a format file was read, even an empty one
  FileId formatFile;             ///< which file it was: never a log
};

extern BoardSelectionList boardList;

/// The format file named after `firstArgument`: up to the first "." of its
/// last path component, then ".fmt" ("SEL.TXT" and "conf.d/SEL" give
/// "SEL.fmt" and "conf.d/SEL.fmt").
std::string formatFileName(const char* firstArgument);

/// Reads the format file named after `firstArgument`; a last line without
/// its line end is given one. Ends the run with code 7 when it cannot be
/// opened or read, or holds more entries than the list.
void loadBoardList(Store& store, const char* firstArgument);

/// True when `header`, line end included, equals an entry.
bool isListedBoard(const char* header);
