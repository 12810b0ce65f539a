// Telegrams end to end: sent lines, arrived blocks cut two body lines to a
// record, the end of the log inside a block, and a telegram.log that fails.
#include <gtest/gtest.h>

#include <string>

#include "capture_cases.h"

namespace {
const std::string kSending = screenOf("{33}-- Sending Telegram --\n{0}");
const std::string kFound = screenOf("{33}-- Found Telegram --\n{0}");

TEST(SendTelegram, RecordsTheCleanedLineFromItsFifthByte) {
  const Cut cuts[] = {
      {"plain", logOf("電文TARO hello\n"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toTARO hello\n")}}, kSending},
      {"nothing after the two characters", logOf("電文\n"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send to\n")}}, kSending},
      {"backspaces applied", logOf("電文TAROX\b hi\b\bho\n"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toTARO ho\n")}}, kSending},
      {"tab kept", logOf("電文TARO\thi\n"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toTARO\thi\n")}}, kSending},
      {"cleaned down to one character, last line", logOf("電文\b\b"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send to")}}, kSending},
      {"lone lead byte at the end", logOf("電文TARO") + "\x81", {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toTARO") + "\x81"}}, kSending},
      // Cleaning erased the two characters: the fifth byte onward is cut by
      // bytes, and the cleaned line goes on to the sent-mail test.
      {"cleaned into a sent mail", logOf("電文\b\b\b\b[メール送信]\nhi\n.\n"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send to") + sj("[ル送信]") + "\r\n"},
        {"sendmail.log", fileOf("{stamp}\nhi\n")}},
       kSending + screenOf("{35}** Send Mail **\n{0}")},
      {"-h leaves out only the escapes", logOf("電文X\n"), {"-h"},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toX\n")}}, "-- Sending Telegram --\n"},
      {"-r does not echo it", logOf("電文X\n"), {"-r"},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toX\n")}}, kSending},
      {"two in a log, under one stamp", logOf("電文A\n電文B\n"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toA\nTelegram send toB\n")}}, kSending + kSending},
  };
  for (const Cut& c : cuts) expectCut(c);
}

TEST(SendTelegram, ALineLongerThanAReadIsRecordedWhole) {
  // A physical line of more than 255 bytes arrives in pieces: the telegram
  // takes them all, each cleaned on its own, and the pass reads on after
  // the line. First pieces of 255 bytes: the two characters and 251 letters.
  const std::string a251(251, 'a');
  const std::string first = logOf("電文") + a251;
  const std::string record = "Telegram send to" + a251;
  const std::string c300(300, 'c');
  // Backspaces that erase the two characters leave a chat entering line,
  // which the later tests still see, not the piece after it.
  const std::string entering = logOf("電文\b\b\b\b-- entering room") + std::string(231, 'p');
  const Cut cuts[] = {
      {"two pieces, 267-byte record", first + "bbb\r\n", {}, {{"telegram.log", stampLine() + record + "bbb\r\n"}},
       kSending},
      {"three pieces", first + c300 + "\r\n", {}, {{"telegram.log", stampLine() + record + c300 + "\r\n"}},
       kSending},
      {"only the line end left over", first + "\r\n" + logOf("電文B\n"), {},
       {{"telegram.log", stampLine() + record + fileOf("\nTelegram send toB\n")}}, kSending + kSending},
      // Together the backspace would erase the first piece's last letter.
      {"each piece cleaned on its own", first + "\bxy\r\n", {}, {{"telegram.log", stampLine() + record + "xy\r\n"}},
       kSending},
      {"the rest is no further telegram", first + logOf("電文B\n電文C\n"), {},
       {{"telegram.log", stampLine() + record + fileOf("電文B\nTelegram send toC\n")}}, kSending + kSending},
      {"the later tests see the first piece", entering + logOf("xx\n[a]\n-- exit --\n"), {},
       {{"telegram.log", stampLine() + "Telegram send tontering room" + std::string(231, 'p') + "xx\r\n"},
        {"chat.log", fileOf("{stamp}\n[a]\n")}},
       kSending + screenOf("{34}== Found chat log ==\n{0}")},
      {"the log ending in the rest", first + "bbb", {"-d"}, {{"telegram.log", stampLine() + record + "bbb"}},
       kSending},
      {"the log ending after a whole first piece", first, {"-d"}, {{"telegram.log", stampLine() + record}},
       kSending},
      // The later tests still see the first piece when the log ends in its rest.
      {"the log ending in the rest of a chat entering line", entering + "xx", {"-d"},
       {{"telegram.log", stampLine() + "Telegram send tontering room" + std::string(231, 'p') + "xx"},
        {"chat.log", stampLine()}},
       kSending + screenOf("{34}== Found chat log ==\n{0}")},
  };
  for (const Cut& c : cuts) expectCut(c);
}

TEST(CutTelegram, JoinsTwoBodyLinesToARecord) {
  const std::string head = "-- 電報が届きました --\n";
  const std::string end = "-- 以上です --\n";
  const Cut cuts[] = {
      {"two body lines", logOf(head + "*from TARO\nhello\n" + end), {},
       {{"telegram.log", fileOf("{stamp}\nfrom TARO hello\n")}}, kFound},
      {"four body lines", logOf(head + "*a\nb\n*c\nd\n" + end), {},
       {{"telegram.log", fileOf("{stamp}\na b\nc d\n")}}, kFound},
      // The closing line ends the block wherever it stands: a first line
      // left without its second is written alone, with its line end, and
      // the pass reads on after the block.
      {"odd number of body lines", logOf(head + "*a\nb\n*c\n" + end + "電文X\n"), {},
       {{"telegram.log", fileOf("{stamp}\na b\nc\nTelegram send toX\n")}}, kFound + kSending},
      {"closing line first after the header", logOf(head + end + "電文X\n"), {},
       {{"telegram.log", fileOf("{stamp}\nTelegram send toX\n")}}, kFound + kSending},
      {"one-byte first line alone", logOf(head + "\n" + end), {}, {{"telegram.log", fileOf("{stamp}\n\n")}}, kFound},
      {"one-byte first line", logOf(head + "\nb\n" + end), {},
       {{"telegram.log", fileOf("{stamp}\nb\n")}}, kFound},
      {"body lines are neither cleaned nor echoed", logOf(head + "*a\bb\n[c]\n" + end), {"-r"},
       {{"telegram.log", fileOf("{stamp}\na\bb [c]\n")}}, kFound},
      {"closing line with trailing blank is body", logOf(head + "*a\nb\n-- 以上です -- \nc\n" + end), {},
       {{"telegram.log", fileOf("{stamp}\na b\n- 以上です --  c\n")}}, kFound},
      {"-h", logOf(head + "*a\nb\n" + end), {"-h"},
       {{"telegram.log", fileOf("{stamp}\na b\n")}}, "-- Found Telegram --\n"},
      {"block then a sent line", logOf(head + "*a\nb\n" + end + "電文X\n"), {},
       {{"telegram.log", fileOf("{stamp}\na b\nTelegram send toX\n")}}, kFound + kSending},
  };
  for (const Cut& c : cuts) expectCut(c);
}

TEST(CutTelegram, PairsLongerThanALineAreWrittenWhole) {
  // 510 bytes arrive as two 255-byte pieces, a pair of 509 bytes; the line
  // end left over starts the next pair.
  std::string head = logOf("-- 電報が届きました --\n");
  std::string log = head + std::string(510, 'c') + "\r\ntail\r\n" + logOf("-- 以上です --\n");
  std::string pair = std::string(253, 'c') + " " + std::string(255, 'c');
  expectCut({"509-byte pair", log, {}, {{"telegram.log", stampLine() + pair + "tail\r\n"}}, kFound});
  // A first piece that the closing line follows at once is written alone
  // and given the line end it lacks, so the next record starts a line.
  std::string glued = head + std::string(255, 'c') + logOf("-- 以上です --\n電文X\n");
  expectCut({"first piece closed", glued, {},
             {{"telegram.log", stampLine() + std::string(254, 'c') + "\r\n" + fileOf("Telegram send toX\n")}},
             kFound + kSending});
}

TEST(CutTelegram, TheLogEndingInsideABlockKeepsTheWrittenPairs) {
  const std::string head = "-- 電報が届きました --\n";
  const Cut cuts[] = {
      {"right after the header", logOf(head), {"-d"}, {}, kFound},
      {"inside a pair: the half pair is lost", logOf(head + "*a\nb\n*c\n"), {"-d"},
       {{"telegram.log", fileOf("{stamp}\na b\n")}}, kFound},
      {"where the closing line would be", logOf(head + "*a\nb\n"), {"-d"},
       {{"telegram.log", fileOf("{stamp}\na b\n")}}, kFound},
      {"closing line without its line end", logOf(head + "*a\nb\n-- 以上です --"), {},
       {{"telegram.log", fileOf("{stamp}\na b\n")}}, kFound},
  };
  for (const Cut& c : cuts) expectCut(c);
}

TEST(Telegram, ATelegramLogThatFailsEndsTheRunAndKeepsTheLog) {
  // telegram.log is written once, when the log ends: the stamp with the record.
  for (const char* log : {"電文X\n", "-- 電報が届きました --\n*a\nb\n-- 以上です --\n"}) {
    Sandbox box;
    box.write("A.LOG", logOf(log));
    RunResult r = box.runWithFault("write:1", {"-d", "A.LOG"});
    EXPECT_EQ(r.code, 2) << log;
    EXPECT_NE(r.out.find("Cannot open logfile !\n"), std::string::npos) << log;
    EXPECT_NE(r.err.find("cannot write telegram.log"), std::string::npos) << log;
    EXPECT_EQ(r.out.find("Delete:"), std::string::npos) << log;
    EXPECT_EQ(box.files(), (Files{{"A.LOG", logOf(log)}, {"telegram.log", ""}})) << log;
  }
}
}  // namespace
