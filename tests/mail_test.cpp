// Mail end to end: received mail as the host showed it, sent mail cleaned,
// their endings, the line after "Number :", and the hand-back of a sent
// mail's ending line to a board note.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "capture/mail.h"
#include "store/text_files.h"
#include "scan/streams.h"
#include "support/pass_fixture.h"
#include "support/sandbox.h"
#include "text/stamp.h"
#include "capture_cases.h"

namespace {
// The mail tests compare the screen exactly, so each row has to include this heading. The -h rows
// spell out the same words without the {35} and {0} marks.
const std::string kReceived = screenOf("{35}** Recieve Mail **\n{0}");
const std::string kSent = screenOf("{35}** Send Mail **\n{0}");
// The Number line opens the mail but is not stored. The Sender line is stored, so expected files
// begin with the stamp, an empty line and then "Sender : TARO".
const std::string kHead = "Number : 3\nSender : TARO\n";
// A received mail ends here because the third byte of "<s>ave" is ">", the same rule that makes
// "<x>" an ending. "<ab>" has its ">" in fourth place and stays text.
const std::string kMenu = "<s>ave <d>elete <r>eply <q>uit <i>ndex <CR>next <?>help\n";

// Received mail is tested against the bytes as they came, so backspaces stay in the file and
// "ab\bc" is expected unchanged. Dots and slash commands, which matter in sent mail, are plain
// text here.
TEST(CutMail, KeepsTheMailAsTheHostShowedIt) {
  const std::string mail = "{stamp}\n\nSender : TARO\ntext\n";
  // Escape lines are judged by their third byte. "\x1b[33mcolour" has "3" there and vanishes,
  // while "\x1b[mrest" has "m" and leaves "rest". "\x1bXm" also has "m" there, with nothing after
  // it, and leaves an empty line, so the second byte does not matter. "\x1b[0mx" has "0" and is
  // kept whole, escape included. Under -r the empty line left by a lone reset goes to the file but
  // is not echoed.
  const Cut cuts[] = {
      {"ends at the main prompt", logOf(kHead + "text\nMAIN>\n"), {}, {{"mail.log", fileOf(mail)}}, kReceived},
      {"ends at any line that begins MAIN", logOf(kHead + "text\nMAINTENANCE\n"), {}, {{"mail.log", fileOf(mail)}},
       kReceived},
      {"ends at READMAIL", logOf(kHead + "text\nREADMAIL>\n"), {}, {{"mail.log", fileOf(mail)}}, kReceived},
      {"ends at the mail menu", logOf(kHead + "text\n" + kMenu), {}, {{"mail.log", fileOf(mail)}}, kReceived},
      {"ends at any third byte >", logOf(kHead + "text\n<x>\n"), {}, {{"mail.log", fileOf(mail)}}, kReceived},
      {"-r echoes the sender and each written line", logOf(kHead + "text\n\x1b[m\nMAIN>\n"), {"-r"},
       {{"mail.log", fileOf(mail + "\n")}}, kReceived + "Sender : TARO\ntext\n"},
      {"-h", logOf(kHead + "text\nMAIN>\n"), {"-h"}, {{"mail.log", fileOf(mail)}}, "** Recieve Mail **\n"},
      {"an escape with m keeps the text after it, alone it becomes an empty line; with 3 it is dropped",
       logOf(kHead + "text\n\x1b[mrest\n\x1b[m\n\x1bXm\n\x1b[33mcolour\nmore\nMAIN>\n"), {},
       {{"mail.log", fileOf(mail + "rest\n\n\nmore\n")}}, kReceived},
      {"-r echoes the text kept after a reset", logOf(kHead + "text\n\x1b[mrest\nMAIN>\n"), {"-r"},
       {{"mail.log", fileOf(mail + "rest\n")}}, kReceived + "Sender : TARO\ntext\nrest\n"},
      {"other escapes, near endings and backspaces are text",
       logOf(kHead + "text\n\x1b[0mx\nMAI\nREADMAI\n<ab>\nab\bc\nMAIN\n"), {},
       {{"mail.log", fileOf(mail + "\x1b[0mx\nMAI\nREADMAI\n<ab>\nab\bc\n")}}, kReceived},
      {"a dot or a slash command does not end it", logOf(kHead + "text\n.\n/e\nMAIN\n"), {},
       {{"mail.log", fileOf(mail + ".\n/e\n")}}, kReceived},
      // The piece after the first 255 bytes is a line of its own.
      {"an overlong line whose second piece begins MAIN",
       logOf(kHead + "text\n" + std::string(255, 'x') + "MAIN\nafter\n"), {},
       {{"mail.log", fileOf(mail) + std::string(255, 'x')}}, kReceived},
      {"the log ends inside it", logOf(kHead + "text\nmore"), {"-d"}, {{"mail.log", fileOf(mail + "more")}},
       kReceived},
      {"the log ends right after the sender", logOf(kHead), {"-d"},
       {{"mail.log", fileOf("{stamp}\n\nSender : TARO\n")}}, kReceived},
  };
  for (const Cut& c : cuts) expectCut(c);
}

// Cleaning comes before the tests for endings, slash commands and escapes, so a row may build or
// destroy a marker with backspaces. "MAX\bIN" becomes "MAIN" and ends the mail, and "x\b/e"
// becomes "/e" and is dropped. "/\be" becomes "e" and is kept.
TEST(CutSendMail, KeepsTheCleanedLines) {
  const std::string begin = "[メール送信]\n";
  // Unlike a received mail, a sent one has no empty line after its stamp, and its opening line is
  // not written.
  const std::string mail = "{stamp}\nhello\n";
  // For a slash command only the letter after the slash counts, in either case: "/ex" is dropped
  // like "/e", while "/x" and a bare "/" stay. The lone dot and the unknown-recipient notice must
  // match the whole line, so one trailing space turns either into text. In the lead byte row, 254
  // letters and 0x81 fill a 255-byte piece. The 0x40 then starts the next piece, and both bytes
  // must reach the file although they were cleaned apart.
  const Cut cuts[] = {
      {"ends at a lone dot", logOf(begin + "hello\n.\n"), {}, {{"sendmail.log", fileOf(mail)}}, kSent},
      {"ends at MAIN", logOf(begin + "hello\nMAINx\n"), {}, {{"sendmail.log", fileOf(mail)}}, kSent},
      {"ends at the mail menu", logOf(begin + "hello\n" + kMenu), {}, {{"sendmail.log", fileOf(mail)}}, kSent},
      {"ends at the unknown-recipient notice", logOf(begin + "hello\n-- 宛先人不明です --\n"), {},
       {{"sendmail.log", fileOf(mail)}}, kSent},
      {"-r echoes with log:", logOf(begin + "hello\n\x1b[m\nworld\n.\n"), {"-r"},
       {{"sendmail.log", fileOf(mail + "\nworld\n")}}, kSent + "log:hello\nlog:world\n"},
      {"-h", logOf(begin + "hello\n.\n"), {"-h"}, {{"sendmail.log", fileOf(mail)}}, "** Send Mail **\n"},
      {"near endings are text",
       logOf(begin + "hello\n. \n.x\n-- 宛先人不明です -- \nREADMAIL\n<ab>\n.\n"), {},
       {{"sendmail.log", fileOf(mail + ". \n.x\n-- 宛先人不明です -- \nREADMAIL\n<ab>\n")}}, kSent},
      {"slash commands are dropped", logOf(begin + "hello\n/e\n/T\n/w\n/H\n/c\n/x\n/\n/ex\n.\n"), {},
       {{"sendmail.log", fileOf(mail + "/x\n/\n")}}, kSent},
      {"escapes: with 3 dropped, with m the cleaned text after it or an empty line",
       logOf(begin + "hello\n\x1b[33mcolour\n\x1b[mrest\n\x1b[mab\bc\n\x1b[m\n\x1b[0mzero\n.\n"), {},
       {{"sendmail.log", fileOf(mail + "rest\nac\n\n\x1b[0mzero\n")}}, kSent},
      {"-r echoes the text kept after a reset", logOf(begin + "hello\n\x1b[mrest\n.\n"), {"-r"},
       {{"sendmail.log", fileOf(mail + "rest\n")}}, kSent + "log:hello\nlog:rest\n"},
      {"backspaces and tabs applied", logOf(begin + "helo\blo\n\ta\tb\nabc\b\b\b\n.\n"), {},
       {{"sendmail.log", fileOf(mail + "\ta\tb\n\n")}}, kSent},
      // Every test sees the cleaned line.
      {"a slash erased by a backspace", logOf(begin + "hello\n/\be\n"), {},
       {{"sendmail.log", fileOf(mail + "e\n")}}, kSent},
      {"a slash command made by a backspace", logOf(begin + "hello\nx\b/e\n.\n"), {},
       {{"sendmail.log", fileOf(mail)}}, kSent},
      {"a dot made by backspaces ends it", logOf(begin + "hello\n.x\b\n[a]\n"), {},
       {{"sendmail.log", fileOf(mail)}}, kSent},
      {"MAIN made by backspaces ends it", logOf(begin + "hello\nMAX\bIN\n"), {}, {{"sendmail.log", fileOf(mail)}},
       kSent},
      {"a lone lead byte at the end of a piece", logOf(begin) + std::string(254, 'a') + "\x81\x40z\r\n.\r\n", {},
       {{"sendmail.log", stampLine() + std::string(254, 'a') + "\x81" + "\x40z\r\n"}}, kSent},
      {"a slash at the very end has no letter", logOf(begin + "hello\n/"), {},
       {{"sendmail.log", fileOf(mail + "/")}}, kSent},
      {"the log ends inside it", logOf(begin + "hello\nwor\bld"), {"-d"},
       {{"sendmail.log", fileOf(mail + "wold")}}, kSent},
      {"the log ends right after the opening line", logOf(begin), {"-d"}, {{"sendmail.log", fileOf("{stamp}\n")}},
       kSent},
      {"the opening line needs its line end", logOf("[メール送信] \nhello\n[メール送信]"), {}, {}, ""},
  };
  for (const Cut& c : cuts) expectCut(c);
}

// A cleaner failure ends the program with code 2, but the heading already shown and the lines
// already written must survive it.
TEST(CutSendMail, ALineTheCleanerCannotHoldStopsTheRunAndKeepsWhatWasWritten) {
  Sandbox box;
  // The line of tabs is only 130 bytes with its line end, well under the 255 bytes of one piece.
  // It therefore reaches the cleaner whole, and the refusal comes from there and not from the
  // reader.
  std::string log = logOf("[メール送信]\nhello\n") + std::string(128, '\t') + "\r\n";
  box.write("A.LOG", log);
  RunResult r = box.run({"-d", "A.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is ") + box.path("A.LOG") +
                       " >>>\n\n" + kSent + "cutBS>Too long string data.\n");
  // The whole set of files is compared. The log must be unchanged, telegram.log holds just its
  // stamp line, and no part of the refused line may appear in sendmail.log.
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"telegram.log", stampLine()},
                                {"sendmail.log", fileOf("{stamp}\nhello\n")}}));
}

// The line after "Number :" is used up by the choice between topic and mail. A room entry, a
// telegram being sent or an arrival notice in that place therefore starts nothing, and even the
// "[a]" that follows the room entry is ignored.
TEST(NumberLine, TheLineAfterItIsATopicAMailOrGoesToTheLaterTests) {
  const std::string sendMail = "[メール送信]\n";
  // The last row is the counterpart of the third: the same "電文X" does make a telegram once the
  // mail has ended at MAIN, because it no longer directly follows a Number line. "Number: 1" lacks
  // the space before the colon, so the Sender line after it opens no mail.
  const Cut cuts[] = {
      {"a subject first makes a topic", logOf("Number : 1\nSubject: s\nSender : s\nNEWS>\n"), {},
       {{"topics.log", fileOf("{stamp}\nSender : s\n")}}, screenOf("{35}** Found Topic **\n{0}")},
      {"a sent mail after it", logOf("Number : 1\n" + sendMail + "hi\n.\n"), {},
       {{"sendmail.log", fileOf("{stamp}\nhi\n")}}, kSent},
      {"no chat, no telegram after it",
       logOf("Number : 1\n-- entering room\n[a]\nNumber : 2\n電文X\nNumber : 3\n-- 電報が届きました --\n"), {}, {},
       ""},
      {"the Number line needs its eight bytes", logOf("Number: 1\nSender : s\nMAIN\n"), {}, {}, ""},
      {"the log ends after it", logOf("Number : 1\n"), {"-d"}, {}, ""},
      {"a mail, then the pass reads on", logOf(kHead + "text\nMAIN\n電文X\n"), {},
       {{"mail.log", fileOf("{stamp}\n\nSender : TARO\ntext\n")},
        {"telegram.log", fileOf("{stamp}\nTelegram send toX\n")}},
       kReceived + screenOf("{33}-- Sending Telegram --\n{0}")},
  };
  for (const Cut& c : cuts) expectCut(c);
}

// A sent mail begun inside a board note hands its ending line back, as
// cleaned, in currentLine, and goes to the start directory, not the
// board's. Run in process, as the note body would.
class SendMailFromNote : public PassFixture {};

TEST_F(SendMailFromNote, ReturnsTheCleanedEndingLine) {
  // The log begins with the mail's body, since the caller has already read the opening line. The
  // backspace erases the space, so the first line cleans to a lone dot and ends the mail at once.
  PassContext& pass = startPass(logOf(". \b\nafter\n"));
  // The directory has to exist for the later check on BOARD/sendmail.log to mean something, as a
  // file could not be created there otherwise.
  box.mkdir("BOARD");
  // This puts the opening line where a caller that had just read it would have it. The cut must
  // then overwrite it with the ending line.
  std::strcpy(pass.currentLine, kSendMailLine);
  EXPECT_EQ(cut(cutSendMail), PieceEnd::Done);
  EXPECT_STREQ(pass.currentLine, ".\n");
  char next[256];
  // Just the ending line may be taken from the stream. Reading further would lose "after", which
  // belongs to the caller.
  ASSERT_GT(readLine(pass.logStream, next, sizeof next), 0);
  EXPECT_STREQ(next, "after\n");
  // The mail had no text before its dot, so the file holds the stamp alone. The ending line is
  // handed back, not stored.
  EXPECT_EQ(file("sendmail.log"), stampLine());
  EXPECT_FALSE(box.exists("BOARD/sendmail.log"));
  EXPECT_EQ(screen(), kSent);
}
}  // namespace
