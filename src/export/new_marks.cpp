// A run is told by its number alone: a stopped run and the same command
// run again share it, so what they cut is new together.
#include "export/new_marks.h"

#include <algorithm>

#include "export/since_last.h"

void readNewMarks(NewMarks& marks, const PieceIndex& pieces, const PieceIndex& notes) {
  marks = NewMarks{};
  marks.run = std::max(pieces.latestRun, notes.latestRun);
  for (const PieceIndex* index : {&pieces, &notes})
    for (const auto& [path, list] : index->files)
      for (const PieceMark& m : list) {
        marks.byRun = true;
        if (m.run != marks.run) continue;
        PieceMarkFields f = markFields(*index, m);
        if (f.dated && (!marks.dated || f.date.key() > marks.last.key())) marks.last = f.date;
        marks.dated = marks.dated || f.dated;
      }
}

bool pieceIsNew(const NewMarks& marks, const SinceLast& since, const PieceMarkFields* mark, const StampTime* stamp) {
  if (marks.byRun) return mark && mark->run == marks.run;
  return stamp && since.newLogDates.count(stamp->key()) > 0;
}
