// A run is told by its number alone: a stopped run and the same command
// run again share it, so what they cut is new together.
#include "export/new_marks.h"

#include "export/since_last.h"

void readNewMarks(NewMarks& marks, const PieceIndex& index) {
  marks = NewMarks{};
  for (const auto& [path, list] : index.files)
    for (const PieceMark& m : list) {
      marks.byRun = true;
      if (m.run != index.latestRun) continue;
      PieceMarkFields f = markFields(index, m);
      if (f.dated && (!marks.dated || f.date.key() > marks.last.key())) marks.last = f.date;
      marks.dated = marks.dated || f.dated;
    }
  marks.run = index.latestRun;
}

bool pieceIsNew(const NewMarks& marks, const SinceLast& since, const PieceMarkFields* mark, const StampTime* stamp) {
  if (marks.byRun) return mark && mark->run == marks.run;
  return stamp && since.newLogDates.count(stamp->key()) > 0;
}

bool noteIsNew(const NewMarks& marks, const PieceIndex& index, const std::string& path) {
  const std::vector<PieceMark>* list = marks.byRun ? marksOf(index, path) : nullptr;
  if (list)
    for (const PieceMark& m : *list)
      if (m.kind == PieceKind::Note && m.run == marks.run) return true;
  return false;
}
