// Board headers are compared whole, line end included, as the format file
// lists them.
#include "scan/board_selection.h"

#include <cstring>

bool isListedBoard(const BoardSelectionList& list, const char* header) {
  for (int i = 0; i < list.count; ++i)
    if (std::strcmp(header, list.entries[i]) == 0) return true;
  return false;
}
