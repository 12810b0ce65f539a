// The BoardSelectionList: the board headers a format file names. With a
// list loaded only those boards are cut. Run control reads the format
// file; the board capture asks the list.
#pragma once
#include <cstdint>
#include <string>

#include "store/dir_search.h"

struct BoardSelectionList {
  static constexpr int kCapacity = 32;
  char entries[kCapacity][128];  ///< as read, line end included
  int16_t count = 0;
  bool formatFileRead = false;   ///< a format file was read, even an empty one
  FileId formatFile;             ///< which file it was: never a log
  std::string formatFileName;    ///< as messages name it
  bool formatFileUtf8 = false;   ///< it was UTF-8, and its entries are converted
};

/// The board headers that passes met while a list chose among them, so
/// that a list that keeps none of them can be told of.
struct BoardsMet {
  static constexpr int kNamed = 3;
  int met = 0;             ///< headers met
  int kept = 0;            ///< of them, those the list named
  int named = 0;           ///< entries of first in use
  bool more = false;       ///< other headers were met besides those named
  char first[kNamed][128]; ///< the first headers met, without their line ends
};

/// Counts `header` (line end included) as met, and kept or not.
void noteBoardMet(BoardsMet& boards, const char* header, bool kept);

/// Adds what a pass met to what the run met before it.
void addBoardsMet(BoardsMet& into, const BoardsMet& from);

/// True when `header`, line end included, equals an entry.
bool isListedBoard(const BoardSelectionList& list, const char* header);
