// Only the index's last record is parsed: the lines before it are only
// looked at for the run that begins a record. A run is told by its number alone, so that a
// stopped run and the same command run again are new together.
#include "export/new_marks.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "export/since_last.h"
#include "store/store.h"
#include "store/text_files.h"

bool readNewMarks(Store& store, const std::string& start, NewMarks& marks) {
  marks = NewMarks{};
  auto input = std::make_unique<TextReader>();
  if (!openForRead(store, *input, (start + "/" + kPieceIndexName).c_str())) return errno == ENOENT;
  char part[4096];
  std::string line, last;
  for (int n; (n = readLine(*input, part, sizeof part)) > 0;) {
    bool ends = part[n - 1] == '\n';
    line.append(part, size_t(ends ? n - 1 : n));
    if (!ends) continue;
    // A record begins with its run; a last line with no line end is a
    // record cut short by a stop.
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') last.swap(line);
    line.clear();
  }
  PieceRecord record;
  if (parsePieceRecord(last, record)) {
    marks.byRun = true;
    marks.run = record.run > UINT32_MAX ? UINT32_MAX : uint32_t(record.run);
    StampTime t;
    marks.dated = std::sscanf(record.date.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &t.year, &t.month, &t.day, &t.hour,
                              &t.minute, &t.second) == 6;
    if (marks.dated) marks.last = t;
  }
  bool failed = input->failed;
  int error = input->error;
  closeFile(*input);
  errno = error;
  return !failed;
}

bool pieceIsNew(const NewMarks& marks, const SinceLast& since, const PieceMarkFields* mark, const StampTime* stamp) {
  if (marks.byRun) return mark && mark->run == marks.run;
  return stamp && since.newLogDates.count(stamp->key()) > 0;
}
