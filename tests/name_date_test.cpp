// Dates from log names: which names tell a day, the one warning when the
// file's date says another, and --date-from-name dating the cut by the name.
#include <gtest/gtest.h>

#include "board_cases.h"
#include "run/name_date.h"

namespace {
const std::string kChat = "-- entering room\n[a] one\n[b] two\n-- exit --\n";

uint16_t dosDate(int year, int month, int day) { return uint16_t(((year - 1980) << 9) | (month << 5) | day); }

TEST(NameDate, SixOrEightDigitsThatMakeARealDay) {
  struct Row {
    const char* name;
    uint16_t date;
  } rows[] = {
      {"940501.LOG", dosDate(1994, 5, 1)},
      {"19940501.LOG", dosDate(1994, 5, 1)},
      {"000229a.log", dosDate(2000, 2, 29)},  // a leap day, 00 as 2000
      {"791231.LOG", dosDate(2079, 12, 31)},
      {"800101", dosDate(1980, 1, 1)},
      {"20240229.LOG", dosDate(2024, 2, 29)},
      {"010229.LOG", 0},   // 2001 was no leap year
      {"941301.LOG", 0},   // no month 13
      {"940500.LOG", 0},
      {"19790501.LOG", 0},  // before DOS dates begin
      {"9405011.LOG", 0},   // seven digits are no date
      {"0514.LOG", 0},
      {"A940501.LOG", 0},
      {"", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(nameDate(row.name), row.date) << row.name;
}

const char kWarning[] =
    "snipwell: 2 log(s) are named for another day than their file's date (as 19940502.LOG, dated 2027-01-02); they "
    "are dated by the file: copy logs with cp -p, or cut with --date-from-name\n";

// Two logs copied without -p, one copied with it.
void writeCopiedLogs(Sandbox& box) {
  box.write("940501.LOG", logOf(kChat), testTime(2027, 1, 2, 8, 15, 0));
  box.write("19940502.LOG", logOf("x\n"), testTime(2027, 1, 2, 8, 15, 0));
  box.write("940503.LOG", logOf("y\n"), testTime(1994, 5, 3, 21, 0, 4));
}

TEST(NameDate, ARunSaysOnceHowManyNamesTellAnotherDay) {
  for (const char* mode : {"", "--dry-run"}) {
    Sandbox box;
    writeCopiedLogs(box);
    std::vector<std::string> args = {"*.LOG"};
    if (*mode) args.insert(args.begin(), mode);
    RunResult r = box.run(args);
    EXPECT_EQ(r.code, 0) << mode;
    EXPECT_EQ(r.err, kWarning) << mode;
  }
  Sandbox box;
  writeCopiedLogs(box);
  ASSERT_EQ(box.run({"*.LOG"}).code, 0);
  // Dated by the file, as before: the copies are the newest.
  EXPECT_EQ(box.read("telegram.log"), stampLine(1994, 5, 3, 21, 0, 4) + stampLine(2027, 1, 2, 8, 15, 0) +
                                          stampLine(2027, 1, 2, 8, 15, 0));
}

TEST(NameDate, DateFromNameDatesStampsAndLedgerByTheName) {
  Sandbox box;
  writeCopiedLogs(box);
  RunResult r = box.run({"--date-from-name", "*.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  // In the names' order; a log of its name's day keeps its time.
  EXPECT_EQ(box.read("telegram.log"),
            stampLine(1994, 5, 1, 0, 0, 0) + stampLine(1994, 5, 2, 0, 0, 0) + stampLine(1994, 5, 3, 21, 0, 4));
  EXPECT_EQ(box.read("chat.log"), stampLine(1994, 5, 1, 0, 0, 0) + dos("[a] one\n[b] two\n"));
  std::vector<std::string> records = ledgerRecords(box);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_NE(records[0].find("\t1994-05-01 00:00:00\t"), std::string::npos) << records[0];
  EXPECT_NE(records[2].find("\t1994-05-03 21:00:04\t"), std::string::npos) << records[2];
}
}  // namespace
