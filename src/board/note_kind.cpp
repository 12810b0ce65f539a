// The note start's decision, apart from the reading and writing around it,
// so that a table of heads can show it.
#include "board/note_kind.h"

#include "text/sjis.h"

NoteKind classifyNote(const NoteHead& head) {
  if (head.storedLines < 0) return NoteKind::New;
  bool unchanged = (head.third && jstrcmp(head.third, head.fourth) == 0) ||
                   (head.second && jstrcmp(head.fourth, head.second) == 0);
  if (unchanged || (head.stopped && !head.third)) return NoteKind::Kept;
  if (!head.third) return NoteKind::CutShort;
  return NoteKind::Changed;
}
