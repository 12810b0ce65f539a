// A run is told by its number alone: a stopped run and the same command
// run again share it, so what they cut is new together.
#include "export/new_marks.h"

#include "export/since_last.h"
#include "export/stamp_line.h"

void addRecordToMarks(NewMarks& marks, const PieceRecord& record) {
  marks.byRun = true;
  marks.run = record.run;
  marks.runDate = record.date;
  if (record.kind == PieceKind::Note) marks.noteRecords.emplace_back(record.run, record.path);
}

void finishNewMarks(NewMarks& marks) {
  marks.notes.clear();
  for (const auto& [run, path] : marks.noteRecords)
    if (run == marks.run) marks.notes.insert(path);
  marks.noteRecords = {};
}

bool pieceIsNew(const NewMarks& marks, const SinceLast& since, const PieceRecord* record, const StampTime* stamp) {
  if (marks.byRun) return record && record->run == marks.run;
  return stamp && since.newLogDates.count(stamp->key()) > 0;
}
