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

TEST(NewMarks, TheLatestRunIsOfEveryKindNotesToo) {
  PieceIndex pieces, notes;
  pieces.found = notes.found = true;
  pieces.latestRun = 5;
  pieces.files["chat.log"] = {mark(3, PieceKind::Chat), mark(5, PieceKind::Chat, 90)};
  NewMarks marks;
  readNewMarks(marks, pieces, notes);
  SinceLast since;
  EXPECT_TRUE(marks.byRun);
  EXPECT_EQ(marks.run, 5u);
  PieceMarkFields older = markFields(pieces, pieces.files["chat.log"][0]),
                  newer = markFields(pieces, pieces.files["chat.log"][1]);
  EXPECT_TRUE(pieceIsNew(marks, since, &newer, nullptr));
  EXPECT_FALSE(pieceIsNew(marks, since, &older, nullptr));
  // What the index does not cover is not new, whatever its date.
  StampTime t;
  since.newLogDates.insert(t.key());
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &t));
  // A run that wrote notes alone is the latest too.
  notes.latestRun = 6;
  notes.files["A/N.001"] = {mark(6, PieceKind::Note)};
  readNewMarks(marks, pieces, notes);
  EXPECT_EQ(marks.run, 6u);
  EXPECT_FALSE(pieceIsNew(marks, since, &newer, nullptr));
}

TEST(NewMarks, WithoutAnIndexOrItsRecordsTheLogsCutSinceTheLastExportAreNew) {
  PieceIndex pieces, notes;
  pieces.found = true;  // there, but holding no record
  NewMarks marks;
  readNewMarks(marks, pieces, notes);
  EXPECT_FALSE(marks.byRun);
  SinceLast since;
  StampTime cut, older;
  cut.year = 1994, older.year = 1993;
  since.newLogDates.insert(cut.key());
  EXPECT_TRUE(pieceIsNew(marks, since, nullptr, &cut));
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &older));
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, nullptr));
}
