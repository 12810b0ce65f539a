// How each capture hands the log back to the pass, in process: a piece that
// is done has consumed the line that ended it and no more, so the pass reads
// the line after it next; a declined line leaves the log unread; the end of
// the log inside a piece leaves the log read to its end, for the pass's
// end-of-log step. A capture that
// reads one line too many swallows the next piece's first line, which the
// files of a whole run show only by its absence.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/board.h"
#include "capture/chat.h"
#include "capture/mail.h"
#include "capture/telegram.h"
#include "capture/topic.h"
#include "scan/streams.h"
#include "support/pass_fixture.h"
#include "talk/room.h"
#include "capture_cases.h"

namespace {
class PieceEndTest : public PassFixture {};

// A sent line of 255 bytes without its line end: the rest follows in the log.
PieceEnd sendLong(PassContext& pass) { return sendTelegram(pass, pass.currentLine); }

TEST_F(PieceEndTest, EachCaptureConsumesItsPieceAndNoMore) {
  struct Row {
    const char* what;
    PieceEnd (*cut)(PassContext&);
    std::string opening;  ///< the line the dispatcher took, in currentLine
    std::string rest;     ///< the log after it
    PieceEnd want;
  } rows[] = {
      {"sent telegram", sendLong, "電文" + std::string(251, 's'), "rest\n", PieceEnd::Done},
      {"sent telegram, log ends", sendLong, "電文" + std::string(251, 's'), "rest", PieceEnd::LogEnded},
      {"telegram", cutTelegram, "-- 電報が届きました --\n", "Xfrom\nbody\n-- 以上です --\n", PieceEnd::Done},
      {"telegram, log ends", cutTelegram, "-- 電報が届きました --\n", "Xfrom\nbody\n", PieceEnd::LogEnded},
      {"chat", cutChat, "-- entering room 1\n", "[a] hi\n-- exit --\n", PieceEnd::Done},
      {"chat, log ends", cutChat, "-- entering room 1\n", "[a] hi\n", PieceEnd::LogEnded},
      {"topic", cutTopic, "Subject: s\n", "text\nNEWS>\n", PieceEnd::Done},
      {"topic, log ends", cutTopic, "Subject: s\n", "text\n", PieceEnd::LogEnded},
      {"mail", cutMail, "Sender : T\n", "text\nMAIN>\n", PieceEnd::Done},
      {"sent mail", cutSendMail, "[メール送信]\n", "text\n.\n", PieceEnd::Done},
      {"sent mail, log ends", cutSendMail, "[メール送信]\n", "text\n", PieceEnd::LogEnded},
      {"board, scan completed", cutBoard, "<ABC.DEF>\n", "-- SCAN COMPLETED --\n", PieceEnd::Done},
      {"board, log ends in the wait", cutBoard, "<ABC.DEF>\n", "", PieceEnd::LogEnded},
      {"board declines the settings screen", cutBoard, "<端末環境の設定>\n", "", PieceEnd::Declined},
      {"board declines the mail menu", cutBoard, "<s>ave <d>elete <r>eply <q>uit\n", "", PieceEnd::Declined},
      {"room", cutRoom, "-- Room 7 came\n", "greeting\n\x1b[32mtalk\nbye\n** 退室します **\n", PieceEnd::Done},
      {"room, log ends", cutRoom, "-- Room 7 came\n", "greeting\n\x1b[32mtalk\n", PieceEnd::LogEnded},
      {"room declines a starred room line", cutRoom, "[Room 12]*\n", "", PieceEnd::Declined},
  };
  const std::string after = "after the piece\n";
  for (const Row& row : rows) {
    bool ends = row.want == PieceEnd::LogEnded;
    PassContext& pass = startPass(logOf(row.rest + (ends ? "" : after)));
    std::strcpy(pass.currentLine, sj(row.opening).c_str());
    EXPECT_EQ(cut(row.cut), row.want) << row.what;
    char next[256] = "";
    if (ends) {
      EXPECT_EQ(readLine(pass.logStream, next, sizeof next), 0) << row.what << ": the log is read to its end";
    } else {
      EXPECT_GT(readLine(pass.logStream, next, sizeof next), 0) << row.what;
      EXPECT_EQ(next, after) << row.what;
    }
  }
}

// The pass's outcome goes up to run control, which says "Delete:" only for
// a log that is gone.
TEST_F(PieceEndTest, TheEndOfTheLogRecordsWhatBecameOfIt) {
  RunOptions keep, remove;
  remove.deleteLog = 1;
  PassContext& kept = startPass(logOf("a\n"), keep);
  char line[256];
  while (nextLine(kept, line)) {
  }
  endOfLog(kept);
  EXPECT_EQ(kept.outcome, PassOutcome::Cut);
  EXPECT_TRUE(box.exists("A.LOG"));

  PassContext& deleted = startPass(logOf("a\n"), remove);
  while (nextLine(deleted, line)) {
  }
  endOfLog(deleted);
  EXPECT_EQ(deleted.outcome, PassOutcome::Deleted);
  EXPECT_FALSE(box.exists("A.LOG"));

  // Gone before the pass could remove it: not reported deleted.
  PassContext& vanished = startPass(logOf("a\n"), remove);
  ASSERT_EQ(std::remove(box.path("A.LOG").c_str()), 0);
  while (nextLine(vanished, line)) {
  }
  endOfLog(vanished);
  EXPECT_EQ(vanished.outcome, PassOutcome::NotRemoved);
}

// A capture whose file cannot be opened hands the failure back, with the
// code and the message run control ends the run with, and writes nothing
// more; the room file keeps its own code.
TEST_F(PieceEndTest, AFileThatCannotBeOpenedFailsThePieceWithItsCode) {
  struct Row {
    const char* what;
    PieceEnd (*cut)(PassContext&);
    const char* file;  ///< made a directory, so that it cannot be opened
    std::string opening, rest;
    int code;
  } rows[] = {
      {"chat", cutChat, "chat.log", "-- entering room 1\n", "[a] hi\n-- exit --\n", 2},
      {"telegram", cutTelegram, "telegram.log", "-- 電報が届きました --\n", "Xfrom\n-- 以上です --\n", 2},
      {"room", cutRoom, "room7.log", "-- Room 7 came\n", "greeting\n\x1b[32mtalk\n** 退室します **\n", 6},
  };
  for (const Row& row : rows) {
    PassContext& pass = startPass(logOf(row.rest));
    box.mkdir(row.file);
    std::strcpy(pass.currentLine, sj(row.opening).c_str());
    EXPECT_EQ(cut(row.cut), PieceEnd::Failed) << row.what;
    EXPECT_EQ(pass.outcome, PassOutcome::Failed) << row.what;
    EXPECT_EQ(pass.failure.code, row.code) << row.what;
    EXPECT_EQ(pass.failure.error, std::string("cannot open ") + row.file + ": Is a directory") << row.what;
    char next[256];
    EXPECT_GT(readLine(pass.logStream, next, sizeof next), 0) << row.what << ": nothing more is read";
  }
}
}  // namespace
