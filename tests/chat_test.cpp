// Chat rooms end to end: the message lines kept, the leading escape, the
// closing line, telegrams inside a room, the end of the log inside a room,
// and capture files that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "capture_cases.h"

namespace {
// Feeds small logs with chat rooms to the cutter and compares what it leaves behind. Each CutChat
// row holds a log, the options, the capture files expected and the screen expected, and goes to
// expectCut. The Captures tests drive a Sandbox themselves, because they also look at the exit
// code, at standard error and at the log that must survive -d. The three headings below are strung
// together in the order in which the rooms and telegrams of a row turn up.
const std::string kChat = screenOf("{34}== Found chat log ==\n{0}");
const std::string kSending = screenOf("{33}-- Sending Telegram --\n{0}");
const std::string kFound = screenOf("{33}-- Found Telegram --\n{0}");

TEST(CutChat, KeepsTheLinesThatBeginWithABracket) {
  const std::string enter = "-- entering room 12 --\n";
  // The first fifteen bytes of "-- entering roo!" end before the "!", so that line opens a room
  // just as "-- entering room 12 --" does. A leading escape always costs three bytes: "\x1b[m[a]"
  // becomes "[a]" and is kept, while "\x1b[33m[a]" becomes "3m[a]", which no longer begins with a
  // bracket and is dropped. The two stub lines of one and two bytes must not swallow the "[a]"
  // after them.
  const Cut cuts[] = {
      {"messages kept, the rest dropped",
       logOf(enter + "[TARO] hi\nnoise\n [x] indented\n[HANAKO] yo\n-- exit --\n[after] out\n"), {},
       {{"chat.log", fileOf("{stamp}\n[TARO] hi\n[HANAKO] yo\n")}}, kChat},
      {"-r echoes each kept line as written", logOf(enter + "[TARO] hi\nnoise\n[HANAKO] yo\n-- exit --\n"),
       {"-r"}, {{"chat.log", fileOf("{stamp}\n[TARO] hi\n[HANAKO] yo\n")}},
       kChat + "[TARO] hi\n[HANAKO] yo\n"},
      {"-h", logOf(enter + "[a]\n-- exit --\n"), {"-h"}, {{"chat.log", fileOf("{stamp}\n[a]\n")}},
       "== Found chat log ==\n"},
      {"a room without messages leaves its stamp", logOf(enter + "-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n")}}, kChat},
      {"two rooms, two stamps", logOf(enter + "[a]\n-- exit --\n" + enter + "[b]\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n[a]\n{stamp}\n[b]\n")}}, kChat + kChat},
      {"the entering line needs only fifteen bytes", logOf("-- entering roo!\n[a]\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n[a]\n")}}, kChat},
      {"a leading escape loses three bytes", logOf(enter + "\x1b[m[a] coloured\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n[a] coloured\n")}}, kChat},
      {"a longer escape loses only three bytes", logOf(enter + "\x1b[33m[a] coloured\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n")}}, kChat},
      {"an escape line shorter than three bytes", logOf(enter + "\x1b\n\x1b[\n[a]\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n[a]\n")}}, kChat},
      // The closing line is tested before the escape goes.
      {"a closing line behind an escape does not close",
       logOf(enter + "\x1b[m-- exit --\n[a]\n-- exit --\n"), {}, {{"chat.log", fileOf("{stamp}\n[a]\n")}},
       kChat},
      {"the closing line with a trailing blank does not close",
       logOf(enter + "-- exit -- \n[a]\n-- exit --\n"), {}, {{"chat.log", fileOf("{stamp}\n[a]\n")}}, kChat},
      {"lines are not cleaned", logOf(enter + "[a]x\b\tb\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n[a]x\b\tb\n")}}, kChat},
  };
  for (const Cut& c : cuts) expectCut(c);
}

// Kept and dropped lines both have to be remembered across pieces, since a later piece cannot be
// judged by its own first bytes. The rows place the cut after byte 255 where a piece judged alone
// would be taken for something else.
TEST(CutChat, AMessageLongerThanALineIsKeptWhole) {
  // A physical line of more than 255 bytes arrives in pieces; the pieces
  // after a written one are the rest of the message, whatever they begin with.
  const std::string enter = logOf("-- entering room\n");
  // Closes every row: "[b]" shows that the carried-over state ends with the long line and that the
  // room is still open.
  const std::string after = logOf("[b]\n-- exit --\n");
  // 300 bytes arrive as 255 and 45, and m600 as 255, 255 and 90. m255 fills one piece exactly, so
  // only its line end is left for the next one, and that must still reach chat.log.
  const std::string m300 = "[" + std::string(299, 'm');
  const std::string m255 = "[" + std::string(254, 'm');
  const std::string m600 = "[" + std::string(599, 'm');
  // The two characters of 電文 take four bytes in Shift-JIS; with four backspaces and these 247
  // bytes they make one piece of 255, and "tail" starts the next. The cleaned piece goes to
  // chat.log with a line end added, while telegram.log gets it without its first four bytes,
  // followed by "tail".
  const std::string m247 = "[" + std::string(246, 'm');
  // The second piece begins with 電文, which at the start of a line would mark a sent telegram. Here
  // it continues a message and must stay in chat.log.
  const std::string telegramTail = m255 + sj("電文x");
  const Cut cuts[] = {
      {"two pieces", enter + m300 + "\r\n" + after, {"-r"}, {{"chat.log", stampLine() + m300 + "\r\n[b]\r\n"}},
       kChat + m300 + "\n[b]\n"},
      {"three pieces", enter + m600 + "\r\n" + after, {}, {{"chat.log", stampLine() + m600 + "\r\n[b]\r\n"}}, kChat},
      {"only the line end left over", enter + m255 + "\r\n" + after, {},
       {{"chat.log", stampLine() + m255 + "\r\n[b]\r\n"}}, kChat},
      {"behind an escape", enter + "\x1b[m" + m300 + "\r\n" + after, {},
       {{"chat.log", stampLine() + m300 + "\r\n[b]\r\n"}}, kChat},
      {"the rest is no telegram", enter + telegramTail + "\r\n" + after, {},
       {{"chat.log", stampLine() + telegramTail + "\r\n[b]\r\n"}}, kChat},
      // The rest of a line that was dropped is dropped, unless it is a message itself.
      {"the rest of a dropped line", enter + std::string(255, 'n') + "tail\r\n" + after, {},
       {{"chat.log", stampLine() + "[b]\r\n"}}, kChat},
      // The rest of a sent telegram is the telegram's, not a message.
      {"a sent telegram", enter + sj("電文") + std::string(251, 't') + "[rest]\r\n" + after, {},
       {{"chat.log", stampLine() + "[b]\r\n"},
        {"telegram.log", stampLine() + "Telegram send to" + std::string(251, 't') + "[rest]\r\n"}},
       kChat + kSending},
      // Cleaned into a message, its first piece is a message line of its own.
      {"a sent telegram cleaned into a message", enter + sj("電文\b\b\b\b") + m247 + "tail\r\n" + after, {},
       {{"chat.log", stampLine() + m247 + "\r\n[b]\r\n"},
        {"telegram.log", stampLine() + "Telegram send to" + m247.substr(4) + "tail\r\n"}},
       kChat + kSending},
  };
  for (const Cut& c : cuts) expectCut(c);
}

// A sent telegram has the four bytes of 電文 replaced by "Telegram send to", with no blank between.
// After cleaning, "[abcd]" therefore goes whole to chat.log but loses "[abc" in telegram.log,
// which leaves "d]". With -r the messages are echoed, while a telegram shows only its heading.
TEST(CutChat, TelegramsInsideARoomGoToTelegramLog) {
  const std::string enter = "-- entering room\n";
  // Between these two lines everything is telegram text, even "[not chat]" and "-- exit --". The
  // leading "*" is dropped and the lines are joined with a blank, so "*a" and "-- exit --" become
  // "a -- exit --".
  const std::string head = "-- 電報が届きました --\n";
  const std::string end = "-- 以上です --\n";
  const Cut cuts[] = {
      {"a sent telegram", logOf(enter + "[a]\n電文TARO hi\n[b]\n-- exit --\n"), {"-r"},
       {{"chat.log", fileOf("{stamp}\n[a]\n[b]\n")},
        {"telegram.log", fileOf("{stamp}\nTelegram send toTARO hi\n")}},
       kChat + "[a]\n" + kSending + "[b]\n"},
      {"a sent telegram behind an escape", logOf(enter + "\x1b[m電文TARO hi\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n")}, {"telegram.log", fileOf("{stamp}\nTelegram send toTARO hi\n")}},
       kChat + kSending},
      // Backspaces that erase the two characters leave a message line,
      // which goes to both files.
      {"a sent telegram cleaned into a message", logOf(enter + "電文\b\b\b\b[abcd]\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n[abcd]\n")}, {"telegram.log", fileOf("{stamp}\nTelegram send tod]\n")}},
       kChat + kSending},
      {"an arrived block, then the room goes on",
       logOf(enter + "[a]\n" + head + "*from TARO\n[not chat]\n" + end + "[b]\n-- exit --\n"), {"-r"},
       {{"chat.log", fileOf("{stamp}\n[a]\n[b]\n")},
        {"telegram.log", fileOf("{stamp}\nfrom TARO [not chat]\n")}},
       kChat + "[a]\n" + kFound + "[b]\n"},
      {"an arrived block behind an escape", logOf(enter + "\x1b[m" + head + "*a\nb\n" + end + "-- exit --\n"),
       {}, {{"chat.log", fileOf("{stamp}\n")}, {"telegram.log", fileOf("{stamp}\na b\n")}}, kChat + kFound},
      {"the closing line inside a block does not close the room",
       logOf(enter + head + "*a\n-- exit --\n" + end + "[b]\n-- exit --\n"), {},
       {{"chat.log", fileOf("{stamp}\n[b]\n")}, {"telegram.log", fileOf("{stamp}\na -- exit --\n")}},
       kChat + kFound},
  };
  for (const Cut& c : cuts) expectCut(c);
}

TEST(CutChat, TheLogEndingInsideARoomEndsThePass) {
  const std::string enter = "-- entering room\n";
  const std::string m247 = "[" + std::string(246, 'm');
  const std::string head = "-- 電報が届きました --\n";
  const Cut cuts[] = {
      {"after some messages", logOf(enter + "[a]\n[b]\n"), {"-d", "-r"},
       {{"chat.log", fileOf("{stamp}\n[a]\n[b]\n")}}, kChat + "[a]\n[b]\n"},
      {"the closing line without its line end", logOf(enter + "[a]\n-- exit --"), {"-d"},
       {{"chat.log", fileOf("{stamp}\n[a]\n")}}, kChat},
      {"inside a telegram block inside the room", logOf(enter + "[a]\n" + head + "*x\ny\n*z\n"), {"-d"},
       {{"chat.log", fileOf("{stamp}\n[a]\n")}, {"telegram.log", fileOf("{stamp}\nx y\n")}}, kChat + kFound},
      {"a message without its line end", logOf(enter + "[a]\n[b]"), {},
       {{"chat.log", fileOf("{stamp}\n[a]\n[b]")}}, kChat},
      {"a lone escape at the very end", logOf(enter + "[a]\n\x1b"), {}, {{"chat.log", fileOf("{stamp}\n[a]\n")}},
       kChat},
      {"in the rest of a sent telegram", logOf(enter + "[a]\n電文") + std::string(251, 't') + "[b]", {"-d"},
       {{"chat.log", fileOf("{stamp}\n[a]\n")},
        {"telegram.log", stampLine() + "Telegram send to" + std::string(251, 't') + "[b]"}},
       kChat + kSending},
      // The room keeps the message as when the log goes on after the rest.
      {"in the rest of a sent telegram cleaned into a message",
       logOf(enter + "[a]\n電文\b\b\b\b") + m247 + "tail", {"-d"},
       {{"chat.log", fileOf("{stamp}\n[a]\n") + m247 + "\r\n"},
        {"telegram.log", stampLine() + "Telegram send to" + m247.substr(4) + "tail"}},
       kChat + kSending},
  };
  for (const Cut& c : cuts) expectCut(c);
}

// Each capture file in turn made unwritable (a link to a full disk) or
// unopenable (the third open: after the stamp's telegram.log and the log).
TEST(Captures, AFileThatCannotBeWrittenEndsTheRunWithCode2AndKeepsTheLog) {
  struct Row {
    const char* file;
    std::string log;
  } rows[] = {
      {"chat.log", logOf("-- entering room\n[a]\n-- exit --\n")},
      {"chat.log", logOf("-- entering room\n[a]\n")},  // closed by the end of the log
      {"topics.log", logOf("Number : 1\nSubject: s\ntext\nNEWS>\n")},
      {"mail.log", logOf("Number : 1\nSender : s\ntext\nMAIN>\n")},
      {"sendmail.log", logOf("[メール送信]\ntext\n.\n")},
  };
  for (const Row& row : rows) {
    Sandbox full;
    full.write("A.LOG", row.log);
    // Opening the link succeeds and only writing through it fails, so this half tests a failed
    // write; the second sandbox tests a failed open.
    ASSERT_EQ(symlink("/dev/full", full.path(row.file).c_str()), 0);
    RunResult r = full.run({"-d", "A.LOG"});
    EXPECT_EQ(r.code, 2) << row.file;
    // The message is 22 bytes long, so it must be the very last thing on the screen. It speaks of
    // opening even when a write failed; only standard error tells the two apart.
    EXPECT_EQ(r.out.substr(r.out.size() - 22), "Cannot open logfile !\n") << row.file;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << row.file;
    EXPECT_NE(r.err.find(row.file), std::string::npos) << row.file;
    EXPECT_EQ(full.read("A.LOG"), row.log) << row.file;

    Sandbox closed;
    closed.write("A.LOG", row.log);
    RunResult o = closed.runWithFault("open:3", {"-d", "A.LOG"});
    EXPECT_EQ(o.code, 2) << row.file;
    EXPECT_NE(o.err.find(std::string("cannot open ") + row.file), std::string::npos) << row.file;
    // The capture file itself is absent because its open failed, while telegram.log already has
    // its stamp from the first open.
    EXPECT_EQ(closed.files(), (Files{{"A.LOG", row.log}, {"telegram.log", stampLine()}})) << row.file;
  }
}

TEST(Captures, ATelegramLogThatFailsInsideARoomKeepsTheLog) {
  // Files are written when the log ends, telegram.log first.
  Sandbox box;
  std::string log = logOf("-- entering room\n[a]\n電文X\n[b]\n-- exit --\n");
  box.write("A.LOG", log);
  // Nothing is written before the end of the log, so the first write is the one for telegram.log.
  RunResult r = box.runWithFault("write:1", {"-d", "A.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cannot write telegram.log"), std::string::npos);
  // One file failing does not keep the others from being written: chat.log is complete, with both
  // messages around the telegram. telegram.log was created but lost even its stamp, and that alone
  // is enough to keep A.LOG despite -d.
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"chat.log", fileOf("{stamp}\n[a]\n[b]\n")}, {"telegram.log", ""}}));
}
}  // namespace
