// What the site marks new: the latest run's pieces where there is an index,
// the logs cut since the last export where there is none.
#include <gtest/gtest.h>
#include <unistd.h>

#include "export/new_marks.h"
#include "export/since_last.h"
#include "store/store.h"
#include "support/sandbox.h"

namespace {
std::string recordLine(uint64_t run, PieceKind kind, const char* path, const char* date) {
  std::string line;
  appendPieceRecord({run, kind, path, 0, date, "", "", ""}, line);
  return line;
}

bool read(Sandbox& box, NewMarks& marks) {
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(box.dir().c_str()) != 0) return false;
  Store store;
  bool ok = store.recordStart() && readNewMarks(store, store.startDirectory(), marks);
  return chdir(here) == 0 && ok;
}
}  // namespace

TEST(NewMarks, TheLatestRunIsTheLastRecordsOfWhateverKind) {
  Sandbox box;
  // Run 5, then run 3 again (a ledger begun anew), its note last; then a
  // record cut short by a stop.
  box.write(kPieceIndexName, std::string(kPieceIndexHeading) +
                                 recordLine(5, PieceKind::Chat, "chat.log", "1994-05-20 22:08:12") +
                                 recordLine(3, PieceKind::Note, "A/N.001", "1994-05-21 10:00:00") + "# a comment\n" +
                                 "7\tchat\tchat.log\t9\t1994-05-22 22:08:12");
  NewMarks marks;
  ASSERT_TRUE(read(box, marks));
  EXPECT_TRUE(marks.byRun);
  EXPECT_EQ(marks.run, 3u);
  ASSERT_TRUE(marks.dated);
  EXPECT_EQ(marks.last.day, 21);
  SinceLast since;
  PieceMarkFields ofRun;
  ofRun.run = 3;
  EXPECT_TRUE(pieceIsNew(marks, since, &ofRun, nullptr));
  ofRun.run = 5;
  EXPECT_FALSE(pieceIsNew(marks, since, &ofRun, nullptr));
  // What the index does not cover is not new, whatever its date.
  StampTime t;
  since.newLogDates.insert(t.key());
  EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &t));
}

TEST(NewMarks, WithoutAnIndexOrItsRecordsTheLogsCutSinceTheLastExportAreNew) {
  for (bool heading : {false, true}) {
    Sandbox box;
    if (heading) box.write(kPieceIndexName, kPieceIndexHeading);  // there, but holding no record
    NewMarks marks;
    ASSERT_TRUE(read(box, marks));
    EXPECT_FALSE(marks.byRun);
    SinceLast since;
    StampTime cut, older;
    cut.year = 1994, older.year = 1993;
    since.newLogDates.insert(cut.key());
    EXPECT_TRUE(pieceIsNew(marks, since, nullptr, &cut));
    EXPECT_FALSE(pieceIsNew(marks, since, nullptr, &older));
    EXPECT_FALSE(pieceIsNew(marks, since, nullptr, nullptr));
  }
}
