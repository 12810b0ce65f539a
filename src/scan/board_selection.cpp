// Board headers are compared whole, line end included, as the format file
// lists them; those met are counted for the run's end.
#include "scan/board_selection.h"

#include <cstring>

bool isListedBoard(const BoardSelectionList& list, const char* header) {
  for (int i = 0; i < list.count; ++i)
    if (std::strcmp(header, list.entries[i]) == 0) return true;
  return false;
}

namespace {
// Keeps a header among the first met, once each.
void name(BoardsMet& boards, const char* header) {
  size_t len = std::strcspn(header, "\n");
  if (len >= sizeof boards.first[0]) len = sizeof boards.first[0] - 1;
  for (int i = 0; i < boards.named; ++i)
    if (std::strncmp(boards.first[i], header, len) == 0 && boards.first[i][len] == '\0') return;
  if (boards.named == BoardsMet::kNamed) {
    boards.more = true;
    return;
  }
  std::memcpy(boards.first[boards.named], header, len);
  boards.first[boards.named++][len] = '\0';
}
}  // namespace

void noteBoardMet(BoardsMet& boards, const char* header, bool kept) {
  ++boards.met;
  if (kept) ++boards.kept;
  name(boards, header);
}

void addBoardsMet(BoardsMet& into, const BoardsMet& from) {
  into.met += from.met;
  into.kept += from.kept;
  for (int i = 0; i < from.named; ++i) name(into, from.first[i]);
  into.more = into.more || from.more;
}
