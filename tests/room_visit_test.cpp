// Talk-room visits end to end: what each visit leaves in its room file and on
// the screen, the lines passed over before the talk, visits that meet the
// end of the log, room files that cannot be written, and room ids that try
// to lead out of the start directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "support/sandbox.h"

namespace {
using Files = std::map<std::string, std::string>;

const std::string E = "\x1b";
const std::string kLeave = "-- 一時退室します --\n";
const std::string kLeaveAll = "** 退室します **\n";

// A log or a room file as the terminal and the cutter write them.
std::string text(const std::string& utf8) { return dos(sj(utf8)); }

std::string cutOne(const Sandbox& box) {
  return kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is ") + box.path("A.LOG") + " >>>\n\n";
}

const char kTail[] = "\nCutted 1 file(s)\nFin.\n";

std::string notice(const std::string& roomLine, const std::string& file) {
  return E + "[32mReform:" + sj(roomLine) + " File :" + file + E + "[0m\n";
}

TEST(RoomVisit, KeepsTalkLinesWithoutTheirColourAndCleaned) {
  const std::string log = text(
      "MAIN>> r\n"
      "[Room 12] チェス (3人)\n" +
      E + "[36m参加者: JIRO KENJI\n"  // the first line after the room line is never written
          "ただいまの話題: 週末\n" +
      E + "[33m-- KENJI さんが入室しました --" + E + "[0m\n"
      "[JIRO] いらっしゃい\n"
      "JIRO> plain lines are dropped\n" +
      E + "[0m" + E + "[33m** two leading sequences **\n" +
      E + "[33mhi " + E + "[0m\n" +
      E + "[2Kcleared\n" +       // a sequence without "m" runs to the line end
      E + "[2Jhello mom\n" +     // and one with an "m" further on to that "m"
      "[KENJI] /w\n"
      "[KING] 九時\b\b\b\b八時\n" +
      E + "[32m(KENJI) 八時\b\b\b\b九時です\n"
          "[Room 99] 中から\n" +
      E + "[32m(KENJI) /Q\n" +
      kLeaveAll);
  const std::string kept =
      "-- KENJI さんが入室しました --" + E + "[0m\n"
      "[JIRO] いらっしゃい\n"
      "hi " + E + "[0m\n"
      "\n"
      "om\n"
      "[KING] 八時\n"
      "(KENJI) 九時です\n"
      "[Room 99] 中から\n";
  const std::string echo =
      "Log:-- KENJI さんが入室しました --" + E + "[0m\n"
      "Log:[JIRO] いらっしゃい\n"
      "Log:hi " + E + "[0m\n"
      "Log:\n"
      "Log:om\n"
      "Log:[KING] 八時\n"
      "Log:(KENJI) 九時です\n"
      "Log:[Room 99] 中から\n";
  {
    Sandbox box;
    box.write("A.LOG", log);
    RunResult r = box.run({"-t", "-r", "A.LOG"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, cutOne(box) + notice("[Room 12] チェス (3人)\n", "room12.log") + sj(echo) + kTail);
    EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"telegram.log", stampLine()}, {"room12.log", text(kept)}}));
  }
  {
    // -h leaves out the whole notice, not only its colours; -r still echoes.
    Sandbox box;
    box.write("A.LOG", log);
    RunResult r = box.run({"-trh", "A.LOG"});
    EXPECT_EQ(r.out, cutOne(box) + sj(echo) + kTail);
    EXPECT_EQ(box.read("room12.log"), text(kept));
  }
}

TEST(RoomVisit, VisitsToOneRoomGoIntoOneFileWhateverTheCaseOfItsName) {
  Sandbox box;
  box.write("Room12.log", "old\r\n");
  const std::string log = text(
      "[Room 12] first\n"
      "skip\n" + E + "[33mone\n" + E + "[32m(KENJI) /Q\n" + kLeave +
      // the line after a leave line goes through the line tests again
      "-- Room12 again\n"
      "skip\n" + E + "[33mtwo\n" + E + "[32m(KENJI) /Q\n" + kLeaveAll +
      "-- Room 7 came in\n"
      "skip\n" + E + "[33mseven\n[A] end\n" + E + "[32m/Q\n" + kLeave +
      "[Room 12] third\n"
      "x\n" + E + "[33mthree\ny\n" + kLeaveAll);
  box.write("A.LOG", log);
  RunResult r = box.run({"-t", "A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, cutOne(box) + notice("[Room 12] first\n", "room12.log") +
                       notice("-- Room12 again\n", "Room12.log") + notice("-- Room 7 came in\n", "room7.log") +
                       notice("[Room 12] third\n", "room12.log") + kTail);
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log},
                                {"telegram.log", stampLine()},
                                {"Room12.log", "old\r\none\r\ntwo\r\nthree\r\n"},
                                {"room7.log", "seven\r\n[A] end\r\n"}}));
}

TEST(RoomVisit, OpeningLinesArePassedOverUpToTheHandleWithE) {
  // Eight talk lines and a leave line; the first written is the one after
  // the lines passed over, the last the one before the leave line.
  struct Row {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int firstLine;        // 1-based
    std::string opening;  // replaces the talk line of that number
    int openingAt;
  } rows[] = {
      {"without -e one line", {"-t"}, {"HANDLE=KENJI"}, 2, "", 0},
      {"handle on the first line", {"-te"}, {"HANDLE=KENJI"}, 4, "(KENJI) hello", 1},
      {"on the second, its last character not compared", {"-te"}, {"HANDLE=KENJI"}, 5, "(KENJ!", 2},
      {"on the third", {"-te"}, {"HANDLE=KENJI"}, 6, "(KENJI)", 3},
      {"on the fourth is too late", {"-te"}, {"HANDLE=KENJI"}, 5, "(KENJI)", 4},
      {"on none of the three", {"-te"}, {"HANDLE=KENJI"}, 5, "", 0},
      {"no HANDLE: the first line is equal", {"-te"}, {}, 4, "", 0},
      {"handle counted in characters", {"-te"}, {"HANDLE=" + sj("花子")}, 4, sj("(花") + "X", 1},
  };
  for (const Row& row : rows) {
    std::string log = "[Room 12] x\r\n";
    std::string kept;
    for (int i = 1; i <= 8; ++i) {
      std::string line = i == row.openingAt ? row.opening : E + "[33mL" + std::to_string(i);
      log += line + "\r\n";
      if (i >= row.firstLine && i < 8) kept += "L" + std::to_string(i) + "\r\n";
    }
    log += text(kLeave);
    Sandbox box;
    box.write("A.LOG", log);
    std::vector<std::string> args = row.args;
    args.push_back("A.LOG");
    RunResult r = box.run(args, row.env);
    EXPECT_EQ(r.code, 0) << row.what;
    EXPECT_EQ(box.read("room12.log"), kept) << row.what;
  }
}

TEST(RoomVisit, ALeaveLineEndsTheVisitBeforeTheTalkHasBegun) {
  // Nothing of room 12 is written; the next room line opens a visit of its
  // own, which begins at "seven" with -e or without.
  const std::string next = "[Room 7] y\n(KENJI) hi\nskip\nskip\n" + E + "[33mseven\nlast\n" + kLeave;
  struct Row {
    const char* what;
    std::string opening;  // the lines after the room line, up to the leave line
    std::vector<std::string> args;
    std::vector<std::string> env;
  } rows[] = {
      {"the line passed over", "", {"-th"}, {}},
      {"the search", "skip\nno escape\n", {"-th"}, {}},
      {"the first opening line with -e", "", {"-teh"}, {"HANDLE=KENJI"}},
      {"the line after the handle's", "(KENJI) hi\n", {"-teh"}, {"HANDLE=KENJI"}},
      {"the third opening line", "a\nb\n", {"-teh"}, {"HANDLE=KENJI"}},
      {"the first line, which equals when HANDLE is not set", "", {"-teh"}, {}},
  };
  for (const Row& row : rows) {
    Sandbox box;
    const std::string log = text("[Room 12] x\n" + row.opening + kLeaveAll + next);
    box.write("A.LOG", log);
    std::vector<std::string> args = row.args;
    args.push_back("A.LOG");
    RunResult r = box.run(args, row.env);
    EXPECT_EQ(r.code, 0) << row.what;
    EXPECT_EQ(box.files(), (Files{{"A.LOG", log},
                                  {"telegram.log", stampLine()},
                                  {"room12.log", ""},
                                  {"room7.log", "seven\r\n"}}))
        << row.what;
  }
}

TEST(RoomVisit, TelegramsInsideAVisitGoToTelegramLog) {
  const std::string head = "-- 電報が届きました --\n";
  const std::string end = "-- 以上です --\n";
  const std::string talk = "skip\n" + E + "[33mone\n";
  const std::string t251(251, 't');
  struct Row {
    const char* what;
    std::string visit;  // the lines after the room line
    std::string room;
    std::string telegrams;
    std::string screen;
  } rows[] = {
      {"a sent telegram", talk + "電文TARO hi\n[A] two\nlast\n" + kLeave, "one\n[A] two\n",
       "Telegram send toTARO hi\n", "-- Sending Telegram --\n"},
      // The room file sees the line as it was: cleaned, it would be a bracket line.
      {"a sent telegram cleaned into a bracket line", talk + "電文\b\b\b\b[abcd]\n[A] two\nlast\n" + kLeave,
       "one\n[A] two\n", "Telegram send tod]\n", "-- Sending Telegram --\n"},
      {"an arrived block", talk + head + "*from TARO\n[not talk]\n" + end + "[A] two\nlast\n" + kLeave,
       "one\n[A] two\n", "from TARO [not talk]\n", "-- Found Telegram --\n"},
      {"an arrived block before the talk", "skip\n" + head + "*a\n" + E + "[33mb\n" + end + talk + "last\n" + kLeave,
       "one\n", "a " + E + "[33mb\n", "-- Found Telegram --\n"},
      {"a sent telegram in the line passed over", "電文X\n" + E + "[33mone\nlast\n" + kLeave, "one\n",
       "Telegram send toX\n", "-- Sending Telegram --\n"},
      // The rest of a line longer than a read is the telegram's, not talk.
      {"a sent telegram longer than a line", talk + "電文" + t251 + "[rest]\n[A] two\nlast\n" + kLeave,
       "one\n[A] two\n", "Telegram send to" + t251 + "[rest]\n", "-- Sending Telegram --\n"},
  };
  for (const Row& row : rows) {
    Sandbox box;
    const std::string log = text("[Room 12] x\n" + row.visit);
    box.write("A.LOG", log);
    RunResult r = box.run({"-th", "A.LOG"});
    EXPECT_EQ(r.code, 0) << row.what;
    EXPECT_EQ(r.out, cutOne(box) + sj(row.screen) + kTail) << row.what;
    EXPECT_EQ(box.files(), (Files{{"A.LOG", log},
                                  {"telegram.log", stampLine() + text(row.telegrams)},
                                  {"room12.log", text(row.room)}}))
        << row.what;
  }
  // The log ending inside a block, or in the rest of a sent line, ends the
  // visit and the pass.
  const Row ends[] = {
      {"inside a block", talk + "[A] two\n" + head + "*x\ny\n*z\n", "one\n[A] two\n", "x y\n",
       "-- Found Telegram --\n"},
      {"in the rest of a sent line", talk + "[A] two\n電文" + t251 + "[b]", "one\n[A] two\n",
       "Telegram send to" + t251 + "[b]", "-- Sending Telegram --\n"},
  };
  for (const Row& row : ends) {
    Sandbox box;
    box.write("A.LOG", text("[Room 12] x\n" + row.visit));
    RunResult r = box.run({"-tdh", "A.LOG"});
    EXPECT_EQ(r.out, cutOne(box) + row.screen + "Delete:A.LOG\n" + kTail) << row.what;
    EXPECT_EQ(box.files(),
              (Files{{"telegram.log", stampLine() + text(row.telegrams)}, {"room12.log", text(row.room)}}))
        << row.what;
  }
}

TEST(RoomVisit, ALogEndingInsideAVisitKeepsWhatWasWritten) {
  struct Row {
    const char* what;
    std::string afterRoomLine;
    std::string kept;
  } rows[] = {
      {"in the line passed over", "skip", ""},
      {"in the search", "skip\nno escape\n", ""},
      {"in the talk, the last line unwritten", "skip\n" + E + "[33mone\n[A] two\n" + E + "[33mlast", "one\n[A] two\n"},
      {"an attribute reset inside a visit is an ordinary line", "skip\n" + E + "[33mone\n[A] two\n" + E + "[m", "one\n[A] two\n"},
      {"leave right after the first talk line: an empty file", "skip\n" + E + "[33mfirst\n" + kLeave, ""},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", text("[Room 12] x\n" + row.afterRoomLine));
    RunResult r = box.run({"-tdh", "A.LOG"});
    EXPECT_EQ(r.code, 0) << row.what;
    EXPECT_EQ(r.out, cutOne(box) + "Delete:A.LOG\n" + kTail) << row.what;
    EXPECT_EQ(box.files(), (Files{{"telegram.log", stampLine()}, {"room12.log", text(row.kept)}})) << row.what;
  }
}

TEST(RoomVisit, RoomLinesOpenNoVisitWithoutTOrWhenTheyEndInAStar) {
  const std::string log = text("[Room 12] full*\n-- Room 7 came in\nskip\n" + E + "[33mseven\nlast\n" + kLeave +
                               "[Room 3] x\n");
  {
    Sandbox box;
    box.write("A.LOG", log);
    RunResult r = box.run({"-t", "A.LOG"});
    EXPECT_EQ(r.out, cutOne(box) + notice("-- Room 7 came in\n", "room7.log") +
                         notice("[Room 3] x\n", "room3.log") + kTail);
    EXPECT_EQ(box.files(), (Files{{"A.LOG", log},
                                  {"telegram.log", stampLine()},
                                  {"room7.log", "seven\r\n"},
                                  {"room3.log", ""}}));
  }
  {
    Sandbox box;
    box.write("A.LOG", log);
    RunResult r = box.run({"A.LOG"});
    EXPECT_EQ(r.out, cutOne(box) + kTail);
    EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"telegram.log", stampLine()}}));
  }
}

TEST(RoomVisit, ALineLongerThanALineIsKeptWhole) {
  // A physical line of more than 255 bytes arrives in pieces; the pieces
  // after a written one are the rest of it: cleaned and written, whatever
  // they begin with, even just before the leave line or the end of the log.
  const std::string commandLine = "[KING] " + std::string(246, 'k') + "/W";  // 255 bytes
  const std::string bracket = "[" + std::string(299, 'a');
  const std::string escape = std::string(250, 'b') + sj("電文") + "\x1b[0m" + std::string(20, 'b');
  const std::string edited = "[" + std::string(254, 'c') + "XY\b\bcc";
  const std::string talk = "[Room 12] x\r\nskip\r\n" + E + "[33mstart\r\n" + commandLine + "\r\n" + bracket +
                           "\r\n" + E + "[33m" + escape + "\r\n" + edited + "\r\n";
  const std::string kept = "start\r\n" + bracket + "\r\n" + escape + "\r\n[" + std::string(256, 'c') + "\r\n";
  struct Row {
    const char* what;
    std::string log;
    std::string room;
  } rows[] = {
      // The command piece really ends in "/W": neither it nor its line end is written.
      {"in the talk", talk + "[A] end\r\nlast\r\n" + text(kLeave), kept + "[A] end\r\n"},
      {"before the leave line", talk + bracket + "\r\n" + text(kLeave), kept + bracket + "\r\n"},
      {"at the end of the log", talk + bracket, kept + bracket},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", row.log);
    RunResult r = box.run({"-th", "A.LOG"});
    ASSERT_EQ(r.code, 0) << row.what;
    EXPECT_EQ(box.read("room12.log"), row.room) << row.what;
    EXPECT_EQ(box.read("telegram.log"), stampLine()) << row.what;
  }
  // -r shows each line once after "Log:".
  Sandbox box;
  box.write("A.LOG", text("[Room 12] x\nskip\n" + E + "[33mstart\n") + bracket + "\r\n" + text("last\n" + kLeave));
  RunResult r = box.run({"-thr", "A.LOG"});
  EXPECT_EQ(r.out, cutOne(box) + "Log:start\nLog:" + bracket + "\n" + kTail);
}

TEST(RoomVisit, RoomIdsCannotLeadOutOfTheStartDirectory) {
  Sandbox box;
  // Were "/" kept, "room../x.log" would land in here.
  box.mkdir("room..");
  std::string log;
  for (const char* line : {"-- Room ../x\n", "[Room ../]\n", "[Room ../x\n", "-- Room a/b c\n", "-- Room/..\n",
                           "-- Room /\n"})
    log += text(line + ("skip\n" + E + "[33m" + line + "last\n" + kLeaveAll));
  box.write("A.LOG", log);
  RunResult r = box.run({"-th", "A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log},
                                {"telegram.log", stampLine()},
                                {"room.._x.log", "-- Room ../x\r\n[Room ../x\r\n"},
                                {"room.._.log", "[Room ../]\r\n"},
                                {"rooma_b.log", "-- Room a/b c\r\n"},
                                {"Room_.log", "-- Room/..\r\n-- Room /\r\n"}}));
}

TEST(RoomVisit, ARoomFileThatCannotBeOpenedOrWrittenEndsTheRunWithCode6) {
  const std::string visit = "[Room 12] x\nskip\n" + E + "[33mone\nlast\n" + kLeave;
  {
    Sandbox box;
    box.write("A.LOG", text(visit));
    // telegram.log, the log, then the room file
    RunResult r = box.runWithFault("open:3", {"-td", "A.LOG"});
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.out, cutOne(box) + notice("[Room 12] x\n", "room12.log") + "Logfile read error !\n");
    EXPECT_NE(r.err.find("cannot open room12.log"), std::string::npos);
    EXPECT_TRUE(box.exists("A.LOG"));
  }
  // Closed at its leave line, or by the end of the log.
  for (const std::string& log : {visit, visit + "[Room 12] y\nskip\n" + E + "[33mtwo\nthree\n"}) {
    Sandbox box;
    box.write("A.LOG", text(log));
    ASSERT_EQ(symlink("/dev/full", box.path("room12.log").c_str()), 0);
    RunResult r = box.run({"-tdh", "A.LOG"});
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.out, cutOne(box) + "Logfile read error !\n");
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
    EXPECT_TRUE(box.exists("A.LOG"));
  }
}

TEST(RoomVisit, ALineTheCleanerCannotHoldStopsTheRunKeepingTheRoomFile) {
  Sandbox box;
  box.write("A.LOG", text("[Room 12] x\nskip\n" + E + "[33mone\n[A]" + std::string(128, '\t') + "\nlast\n" + kLeave));
  RunResult r = box.run({"-th", "A.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, cutOne(box) + "cutBS>Too long string data.\n");
  EXPECT_EQ(box.read("room12.log"), "one\r\n");
}
}  // namespace
