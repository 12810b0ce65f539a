// What a user sees around a cut: --dry-run before it, --summary after it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "board_cases.h"

namespace {
// Checks the reports printed around a cut. The dry-run tests compare the forecast with the
// expected text and check that the run leaves no trace; the first of them makes a real cut
// beforehand, so that there is a ledger for the forecast to consult. The summary tests make real
// cuts and look at what is printed at the end. This short chat session is the building block of
// most of the logs.
const std::string kChat = "-- entering room\n[a] one\n[b] two\n-- exit --\n";

TEST(DryRun, SaysWhatARunWouldDoWithEachLogAndDoesNothing) {
  Sandbox box;
  box.write("B.LOG", logOf(kChat), testTime(1994, 5, 1));
  ASSERT_EQ(box.run({"B.LOG"}).code, 0);  // B.LOG is in the ledger now
  std::string utf8 = dos("-- entering room\n[a] 日本語です。漢字かな\n-- exit --\n");
  // The chat twice over: its first half equals B.LOG, which the ledger already holds. The forecast
  // must therefore recognise the log by its content under another name, and start at the byte
  // where B.LOG's text ends.
  box.write("A.LOG", logOf(kChat + kChat), testTime(1994, 5, 20, 8, 0, 0));
  box.write("C.LOG", utf8, testTime(1994, 5, 21));
  box.write("TOOL.EXE", "MZ", testTime(1994, 5, 22));
  auto before = box.files();
  std::string ledger = box.read(kLedgerFile);
  // The time of the first run is known only from the ledger. A time such as "1994-05-01 22:08:12"
  // has 19 characters, and it stands right before the last tab.
  std::string cutAt = ledger.substr(ledger.rfind('\t') - 19, 19);

  RunResult r = box.run({"--dry-run", "-d", "*.*"});
  EXPECT_EQ(r.code, 0) << r.err;
  auto line = [&](const std::string& name, const std::string& date, size_t size, const std::string& what) {
    return box.path(name) + "  " + date + "  " + std::to_string(size) + " bytes  " + what + "\n";
  };
  // The logs come in order of their file times, 1, 20, 21 and 22 May, so B.LOG stands before
  // A.LOG. TOOL.EXE counts among the 4 files found although it is passed over.
  std::string want = kBanner + std::string("4 file(s) found\nNow Sorting...\n") +
                     line("B.LOG", "1994-05-01 22:08:12", logOf(kChat).size(),
                          "pass over: cut on " + cutAt + " (--again cuts it again)") +
                     line("A.LOG", "1994-05-20 08:00:00", 2 * logOf(kChat).size(),
                          "cut from byte " + std::to_string(logOf(kChat).size()) + " (grown since it was cut on " +
                              cutAt + ")") +
                     line("C.LOG", "1994-05-21 22:08:12", utf8.size(),
                          "cut: UTF-8, converted; 0 character(s) without a Shift-JIS form become the geta mark") +
                     line("TOOL.EXE", "1994-05-22 22:08:12", 2, "pass over: not a log, by its name");
  ASSERT_EQ(r.out.rfind(want, 0), 0u) << r.out;
  // The search passes over the files of the first run; they are named after the logs.
  EXPECT_NE(r.out.find(box.path("chat.log") + "  "), std::string::npos);
  EXPECT_NE(r.out.find("  pass over: a capture file of the cutter\n" + box.path("telegram.log")), std::string::npos);
  EXPECT_NE(r.out.find("\n4 of at most 256 logs; files would be written in " + box.dir() +
                       "\nDry run: nothing was written, deleted or archived.\nFin.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(box.files(), before);
  EXPECT_EQ(box.read(kLedgerFile), ledger);

  // B.LOG has not changed since its cut, so without --again it would be passed over as above.
  RunResult again = box.run({"--dry-run", "--again", "B.LOG"});
  EXPECT_NE(again.out.find("  cut: Shift-JIS\n"), std::string::npos) << again.out;
}

// A log in two encodings is read whole: how many of its lines are UTF-8,
// and what the conversion loses. The format file's entries are shown as
// read, converted from UTF-8 when it was.
TEST(DryRun, SaysWhatAMixedLogConvertsAndShowsTheFormatFile) {
  Sandbox box;
  // The third line holds U+1F600 and U+AC00, neither of which has a Shift-JIS form: these are the
  // 2 characters reported. The exit line added below is plain ASCII and is not counted, which
  // leaves 3 UTF-8 lines.
  std::string utf8 = "[a] 日本語です。漢字かな\n[b] 日本語です。漢字かな\n[c] \xf0\x9f\x98\x80 \xea\xb0\x80\n";
  std::string mixed = logOf("-- entering room\n[a] 漢字\n") + dos(utf8 + "-- exit --\n");
  box.write("M.LOG", mixed);
  // The entries end in LF, in CR LF and in nothing, and all three must count. The ESC before the
  // second is shown as ^[ so that it cannot act on the terminal.
  box.write("SEL.fmt", "<掲示板.雑談>\n\x1b[1m<ABC.DEF>\r\n<X.Y>");
  auto before = box.files();
  RunResult r = box.run({"--dry-run", "SEL", "M.LOG"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(box.path("M.LOG") + "  1994-05-14 22:08:12  " + std::to_string(mixed.size()) +
                       " bytes  cut: mixed, line by line; 3 UTF-8 line(s) converted; 2 character(s) without a "
                       "Shift-JIS form become the geta mark\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Format file SEL.fmt (UTF-8, converted): 3 board entries\n  " + sj("<掲示板.雑談>") +
                       "\n  ^[[1m<ABC.DEF>\n  <X.Y>\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(box.files(), before);
  box.write("SEL.fmt", "");
  EXPECT_NE(box.run({"--dry-run", "SEL", "M.LOG"}).out.find("Format file SEL.fmt: 0 board entries, so every board is cut\n"),
            std::string::npos);
}

TEST(DryRun, EndsAsTheRunWouldWhenItFindsNoLogOrTooMany) {
  Sandbox box;
  RunResult none = box.run({"--dry-run", "*.LOG"});
  EXPECT_EQ(none.code, 4);
  EXPECT_EQ(none.out, kBanner + std::string("There are no logfile !\n"));
  // One log more than the 256 a run accepts.
  for (int i = 0; i < 257; ++i) box.write("L" + std::to_string(i) + ".LOG", "");
  RunResult many = box.run({"--dry-run", "*.LOG"});
  EXPECT_EQ(many.code, 4);
  EXPECT_NE(many.err.find("257 logs match"), std::string::npos) << many.err;
  EXPECT_FALSE(box.exists(kLockFile));
  EXPECT_FALSE(box.exists(kLedgerFile));
}

TEST(Summary, CountsEveryKindOfPieceBeforeFin) {
  // Stands in for lha: appends the file given as third argument to the archive given as second.
  // pathVariable() hands the run a PATH on which it is found.
  FakeArchiver lha("cat -- \"$3\" >> \"$2\"");
  Sandbox box;
  // Note 5 is on disk before the run with another title and body, so the log's version counts as
  // changed and the old one goes to the archive.
  box.write("ABC/DEF.005", dos("Note 5  x\n[ BASENOTE ]\nTitle: old\nold body\n"));
  // One piece of each kind, in the order of the table: telegram, chat, topic, mail, sent mail,
  // room visit. Then come note 5, which is changed, and note 6, which is new.
  box.write("A.LOG", logOf("電文X to you\n" + kChat + "Number : 1\nSubject: s\ntext\nNEWS>\n" +
                           "Number : 2\nSender : s\ntext\nMAIN>\n[メール送信]\ntext\n.\n" +
                           "[Room 12] x\nskip\n\x1b[33mone\nlast\n** 退室します **\n" +
                           "<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: new\nnew body\nmore body\n"
                           "Note 6  y\n[ BASENOTE ]\nTitle: t\nbody\nmore\n-- SCAN COMPLETED --\n"));
  box.write("TOOL.EXE", "MZ");
  RunResult r = box.run({"--archiver", "lha", "-dt", "--summary", "*.*"}, {lha.pathVariable()});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string table =
      "\nCutted 2 file(s)\n"
      "\nSummary\n"
      "  telegrams        1    chat rooms      1    topics           1\n"
      "  mail             1    sent mail       1    room visits      1\n"
      "  notes new        1    appended        0    changed          1\n"
      "  old notes archived 1, kept beside 0\n"
      "  logs deleted 1, passed over 1\n"
      "Fin.\n";
  // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
  // and substr would throw.
  ASSERT_GE(r.out.size(), table.size());
  EXPECT_EQ(r.out.substr(r.out.size() - table.size()), table) << r.out;
}

TEST(Summary, APlainRunPrintsNone) {
  Sandbox box;
  box.write("A.LOG", logOf(kChat));
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.out.find("Summary"), std::string::npos);
}
}  // namespace
