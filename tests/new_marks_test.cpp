// What the site marks new: the latest run's pieces where there is an index,
// the logs cut since the last export where there is none.
#include <gtest/gtest.h>

#include "export/new_marks.h"
#include "export/since_last.h"

namespace {
PieceMark mark(uint32_t run, PieceKind kind, uint64_t offset = 0) {
  PieceMark m;
  m.run = run;
  m.kind = kind;
  m.offset = offset;
  return m;
}
}  // namespace

TEST(NewMarks, TheLatestRunTakesEveryKindNotesToo) {
  PieceIndex index;
  index.found = true;
  index.latestRun = 5;
  index.files["A/N.001"] = {mark(3, PieceKind::Note)};
  index.files["A/N.002"] = {mark(5, PieceKind::Note)};
  index.files["chat.log"] = {mark(3, PieceKind::Chat), mark(5, PieceKind::Chat, 90)};
  NewMarks marks;
  readNewMarks(marks, index);
  SinceLast since;
  EXPECT_TRUE(marks.byRun);
  EXPECT_TRUE(noteIsNew(marks, index, "A/N.002"));
  EXPECT_TRUE(noteIsNew(marks, index, "a/n.002"));  // as the collection may spell it
  EXPECT_FALSE(noteIsNew(marks, index, "A/N.001"));
  EXPECT_FALSE(noteIsNew(marks, index, "A/N.003"));
  PieceMarkFields older = markFields(index, index.files["chat.log"][0]), newer = markFields(index, index.files["chat.log"][1]);
  EXPECT_TRUE(pieceIsNew(marks, since, &newer, nullptr));
  EXPECT_FALSE(pieceIsNew(marks, since, &older, nullptr));
  // What the index does not cover is not new, whatever its date.
  StampTime t;
  since.newLogDates.insert(t.key());
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &t));
}

TEST(NewMarks, WithoutAnIndexOrItsRecordsTheLogsCutSinceTheLastExportAreNew) {
  PieceIndex index;
  index.found = true;  // there, but holding no record
  NewMarks marks;
  readNewMarks(marks, index);
  EXPECT_FALSE(marks.byRun);
  SinceLast since;
  StampTime cut, older;
  cut.year = 1994, older.year = 1993;
  since.newLogDates.insert(cut.key());
  EXPECT_TRUE(pieceIsNew(marks, since, nullptr, &cut));
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &older));
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, nullptr));
  EXPECT_FALSE(noteIsNew(marks, index, "A/N.001"));
}
