// The piece index's records: what is written reads back, whatever bytes a
// name holds, and a line that is no record is never taken for one.
#include <gtest/gtest.h>

#include "store/piece_index.h"

namespace {
TEST(PieceIndexRecord, ReadsBackWhatWasWritten) {
  const PieceRecord cases[] = {
      {0, PieceKind::Stamp, "telegram.log", 0, "1994-05-14 22:08:12", "", "", ""},
      {12, PieceKind::Room, "room3.log", 4096, "1994-05-14 22:08:12", "", "", ""},
      {7, PieceKind::SentMail, "sendmail.log", 77, "2001-01-01 00:00:00", "\x8e\xef\x96\xa1/\x8f\xab\x8a\xfb.001",
       "HANAKO", "Re: \x93\xfa\x97j"},
      // Everything that could end a field or a line, or look like an escape.
      {1, PieceKind::Note, "a\tb\nc%41 =d/X.-1", 9, "", "x=y\tz", "%", "\r\n"},
  };
  for (const PieceRecord& record : cases) {
    std::string line;
    appendPieceRecord(record, line);
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(line.find_first_of("\n\r"), std::string::npos) << line;
    PieceRecord back;
    ASSERT_TRUE(parsePieceRecord(line, back)) << line;
    EXPECT_EQ(back.run, record.run);
    EXPECT_EQ(back.kind, record.kind);
    EXPECT_EQ(back.path, record.path);
    EXPECT_EQ(back.offset, record.offset);
    EXPECT_EQ(back.date, record.date);
    EXPECT_EQ(back.note, record.note);
    EXPECT_EQ(back.to, record.to);
    EXPECT_EQ(back.subject, record.subject);
  }
}

TEST(PieceIndexRecord, LinesThatAreNoRecord) {
  const char* lines[] = {
      "",
      "# snipwell pieces 1: where each piece cut here begins",
      "x\tchat\tchat.log\t0\td",          // run not a number
      "1\tgossip\tchat.log\t0\td",        // unknown kind
      "1\tchat\t\t0\td",                  // no path
      "1\tchat\tchat.log\t-5\td",         // offset not a number
      "1\tchat\tchat.log\t0",             // no date field
      "1\tchat\tchat%4.log\t0\td",        // a broken escape
      "1\tchat\tchat.log\t99999999999999999999\td",
  };
  for (const char* line : lines) {
    PieceRecord record;
    EXPECT_FALSE(parsePieceRecord(line, record)) << line;
  }
  PieceRecord record;
  EXPECT_TRUE(parsePieceRecord("1\tchat\tchat.log\t0\td\tlater=field\tnote", record));
  EXPECT_EQ(record.note, "");
}
}  // namespace
