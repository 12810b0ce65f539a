// What the site marks new: the latest run's pieces where there is an index,
// the logs cut since the last export where there is none.
#include <gtest/gtest.h>

#include "export/new_marks.h"
#include "export/since_last.h"
#include "export/stamp_line.h"

namespace {
PieceRecord record(uint64_t run, PieceKind kind, const char* path) {
  PieceRecord r;
  r.run = run;
  r.kind = kind;
  r.path = path;
  r.date = "1994-05-14 22:08:12";
  return r;
}
}  // namespace

TEST(NewMarks, TheLatestRunIsTheLastRecordsAndTakesEveryKind) {
  // Run 3 stopped, run 5 cut, then run 3's number again: a ledger begun anew.
  NewMarks marks;
  SinceLast since;
  PieceRecord records[] = {record(3, PieceKind::Note, "A/N.001"), record(3, PieceKind::Chat, "chat.log"),
                           record(5, PieceKind::Note, "A/N.002"), record(3, PieceKind::Room, "room7.log"),
                           record(3, PieceKind::Note, "A/N.003")};
  for (const PieceRecord& r : records) addRecordToMarks(marks, r);
  finishNewMarks(marks);
  EXPECT_TRUE(marks.byRun);
  EXPECT_EQ(marks.run, 3u);
  EXPECT_EQ(marks.notes, (std::set<std::string>{"A/N.001", "A/N.003"}));
  EXPECT_TRUE(pieceIsNew(marks, since, &records[3], nullptr));
  EXPECT_FALSE(pieceIsNew(marks, since, &records[2], nullptr));
  // What the index does not cover is not new, whatever its date.
  StampTime t;
  since.newLogDates.insert(t.key());
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &t));
}

TEST(NewMarks, WithoutAnIndexTheLogsCutSinceTheLastExportAreNew) {
  NewMarks marks;
  SinceLast since;
  StampTime cut, older;
  cut.year = 1994, older.year = 1993;
  since.newLogDates.insert(cut.key());
  EXPECT_TRUE(pieceIsNew(marks, since, nullptr, &cut));
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &older));
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, nullptr));
}
