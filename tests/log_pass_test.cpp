// The log pass end to end: set-up, the end of a log, and logs that are not
// what a recording should be.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "capture/mail.h"
#include "capture/telegram.h"
#include "run/log_pass.h"
#include "support/sandbox.h"

namespace {
using Files = std::map<std::string, std::string>;

// Each test writes logs into a fresh sandbox, runs the program on them and compares exit code,
// screen text and the files left behind. The helper here builds the screen's opening for a run
// that finds one log; tests append the lines they expect after it. Failures of open, read and
// remove are injected by a count, so those tests depend on the order in which the program makes
// its calls.
std::string cutOne(const Sandbox& box, const std::string& name) {
  return kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is ") + box.path(name) + " >>>\n\n";
}

TEST(LogPass, EndsAtTheEndOfTheDataAndDeletesWithD) {
  struct Row {
    const char* what;
    std::string log;
  } rows[] = {
      {"empty", ""},
      {"attribute reset without line end", "text\r\n\x1b[m"},
      {"attribute reset ends the pass early", "\x1b[m"},
      {"last line without line end", "a\r\nno end"},
      {"ctrl-z ends the data", "a\r\n\x1a"},
      {"a final ctrl-z and padding", std::string("a\r\n\x1a\x1a\r\n\0\x1a", 8)},
      {"binary", std::string("\x00\xff\x1b\x81\x0d\x0a\x00\x00<<\x0a\x93", 13)},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", row.log);
    RunResult r = box.run({"-d", "A.LOG"});
    EXPECT_EQ(r.code, 0) << row.what;
    EXPECT_EQ(r.out, cutOne(box, "A.LOG") + "Delete:A.LOG\n\nCutted 1 file(s)\nFin.\n") << row.what;
    // Comparing the whole map shows both that A.LOG is gone and that no other output file
    // appeared.
    EXPECT_EQ(box.files(), (Files{{"telegram.log", stampLine()}})) << row.what;
  }
}

// A Ctrl-Z ends the data, so what follows one is never cut: -d keeps such a
// log and says why, wherever the rest begins.
TEST(LogPass, TextAfterACtrlZKeepsTheLogWithD) {
  for (const std::string& log : {std::string("-- entering room\r\n[a] hi\r\n\x1a[b] never cut\r\n"),
                                 "-- entering room\r\n[a] hi\r\n" + std::string(100000, '\x1a') + "rest",
                                 std::string("-- entering room\r\n[a] hi\r\n\x1a\x1b[m\x1a"),
                                 // the rest where the first read ends, as the filter may hold it back
                                 "-- entering room\r\n[a] hi\r\n" + std::string(65536 - 26 - 600, '\x1a') + "rest" +
                                     std::string(2000, '\x1a')}) {
    Sandbox box;
    box.write("A.LOG", log);
    RunResult r = box.run({"-dh", "A.LOG"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, cutOne(box, "A.LOG") + "== Found chat log ==\n\nCutted 1 file(s)\nFin.\n");
    EXPECT_EQ(r.err, "snipwell: " + box.path("A.LOG") +
                         " holds more after its end mark (Ctrl-Z) than was cut; the log is kept\n");
    EXPECT_EQ(box.files(),
              (Files{{"A.LOG", log}, {"telegram.log", stampLine()}, {"chat.log", stampLine() + "[a] hi\r\n"}}));
  }
}

TEST(LogPass, HostileLinesNeitherCrashNorWrite) {
  std::string longLine(5000, 'x');
  // The length is given because a plain literal would end at its first NUL and leave an empty log.
  std::string nulLines = std::string("\0Number :\r\n\0<A.B>\r\n", 20);
  for (const std::string& log : {longLine, longLine + "\r\n" + longLine, nulLines,
                                 std::string(100000, '\n'), std::string(3000, '\x81')}) {
    Sandbox box;
    box.write("A.LOG", log);
    RunResult r = box.run({"A.LOG"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"telegram.log", stampLine()}}));
  }
}

// Terminals padded with NUL bytes. Read as a line end, a NUL would lose the
// rest of its line and glue what follows onto it, and an attribute reset
// before one would end the pass with the log unread.
TEST(LogPass, NulBytesAreDroppedAsCarriageReturnsAre) {
  const std::string nul(1, '\0');
  // NULs stand inside a line, between CR and LF, at a line's start and after an attribute reset.
  // The topic comes behind that reset, so topics.log shows that the pass went on.
  std::string log = "-- entering room\r\n[a] h" + nul + "i\r" + nul + "\n" + nul + nul + "[b] x\r\n-- exit --\r\n" +
                    "\x1b[m" + nul + "\r\nNumber : 1\r\nSubject: s" + nul + "\r\nt\r\nNEWS>\r\n";
  Sandbox box;
  box.write("A.LOG", log);
  RunResult r = box.run({"-h", "A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("chat.log"), stampLine() + "[a] hi\r\n[b] x\r\n");
  EXPECT_EQ(box.read("topics.log"), stampLine() + "t\r\n");
}

TEST(LogPass, StampIsAppendedToAnExistingTelegramLog) {
  Sandbox box;
  box.write("telegram.log", "kept\r\n");
  // Even an empty log leaves a stamp, and it carries the log's own time.
  box.write("A.LOG", "", testTime(2001, 3, 7, 1, 2, 3));
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  EXPECT_EQ(box.read("telegram.log"), "kept\r\n" + stampLine(2001, 3, 7, 1, 2, 3));
}

TEST(LogPass, ALogThatCannotBeOpenedEndsTheRunAfterItsStamp) {
  Sandbox box;
  box.write("A.LOG", "x\r\n");
  box.write("B.LOG", "y\r\n", testTime(1995));
  // The first open is telegram.log, the second the log.
  RunResult r = box.runWithFault("open:2", {"-d", "*.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, kBanner + std::string("2 file(s) found\nNow Sorting...\n\n<<<Target Logfile is ") +
                       box.path("A.LOG") + " >>>\nCannot open logfile !\n");
  EXPECT_NE(r.err.find("cannot open " + box.path("A.LOG")), std::string::npos);
  // A single stamp and an untouched B.LOG show that the run ended at A.LOG and did not go on to
  // the next log.
  EXPECT_EQ(box.files(), (Files{{"A.LOG", "x\r\n"}, {"B.LOG", "y\r\n"}, {"telegram.log", stampLine()}}));
}

TEST(LogPass, ALogThatCannotBeReadToItsEndIsKept) {
  Sandbox box;
  box.write("A.LOG", "x\r\n");
  RunResult r = box.runWithFault("read:1", {"-d", "A.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cannot read " + box.path("A.LOG")), std::string::npos);
  EXPECT_EQ(r.out.find("Delete:"), std::string::npos);
  EXPECT_TRUE(box.exists("A.LOG"));
}

TEST(LogPass, ATelegramLogThatCannotBeWrittenEndsTheRunAndKeepsTheLog) {
  Sandbox box;
  box.write("A.LOG", "x\r\n");
  // /dev/full can be opened but refuses every write, which tests the write error apart from the
  // failed open below.
  ASSERT_EQ(symlink("/dev/full", box.path("telegram.log").c_str()), 0);
  RunResult r = box.run({"-d", "A.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos);
  EXPECT_NE(r.err.find("telegram.log"), std::string::npos);
  EXPECT_TRUE(box.exists("A.LOG"));

  Sandbox other;
  other.write("A.LOG", "x\r\n");
  RunResult open = other.runWithFault("open:1", {"-d", "A.LOG"});
  EXPECT_EQ(open.code, 2);
  EXPECT_NE(open.err.find("cannot open telegram.log"), std::string::npos);
  EXPECT_TRUE(other.exists("A.LOG"));
}

TEST(LogPass, AFailedDeleteIsNotReportedAsDone) {
  Sandbox box;
  box.write("A.LOG", "");
  RunResult r = box.runWithFault("remove:1", {"-d", "A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, cutOne(box, "A.LOG") + "\nCutted 1 file(s)\nFin.\n");
  EXPECT_TRUE(box.exists("A.LOG"));
}

// The reader passes over every line the dispatcher's tests cannot take, so
// each piece's opening line must be one they may: a line test whose
// beginning disagreed with what it compares would never see its piece.
TEST(LogPass, EveryOpeningLineIsHandedToTheLineTests) {
  const std::string openings[] = {
      "\x1b[m",                                     // a lone attribute reset
      std::string(kTelegramSent) + " to you\n",     // a sent telegram
      kTelegramArrived,                             // an arrived one
      "-- entering room 3\n",                       // a chat room
      "Number : 12\n",                              // a topic or mail
      kSendMailLine,                                // a sent mail
      "<ABC.DEF>\n",                                // a board header
      "[Room 12] hi\n",                             // talk rooms
      "-- Room 7 came\n",
  };
  for (const std::string& line : openings) EXPECT_TRUE(mayTakeLine(line.data(), line.size())) << line;
  const std::string hostText[] = {"Welcome\n", "Note 5    T\n", "MAIN>\n", "-- exit --\n", "[a] hello\n"};
  for (const std::string& line : hostText) EXPECT_FALSE(mayTakeLine(line.data(), line.size())) << line;
}
}  // namespace
