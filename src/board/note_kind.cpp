// The note start's decision, apart from the reading and writing around it,
// so that a table of texts can show it.
#include "board/note_kind.h"

bool compareNoteLine(TextComparison& at, const uint64_t* stored, size_t count, uint64_t line, bool title) {
  size_t i = at.read++;
  if (i == 0) {
    at.shifted = !title;
  } else if (at.shifted) {
    at.shifted = i - 1 < count && stored[i - 1] == line;
  }
  if (at.whole) at.whole = i < count && stored[i] == line;
  return at.whole || at.shifted;
}

NoteKind classifyNote(const TextComparison& at, size_t count, TextEnd end) {
  if (at.read == 0) return NoteKind::Kept;
  if (end == TextEnd::Log) return at.whole || at.shifted ? NoteKind::Kept : NoteKind::Changed;
  bool whole = at.whole && at.read == count;
  bool shifted = at.shifted && at.read - 1 == count;
  return whole || shifted ? NoteKind::Kept : NoteKind::Changed;
}
