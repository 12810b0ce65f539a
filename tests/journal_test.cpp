// The journal: every change the store makes while a log is cut is put back
// by the next run when the cut was not recorded, and only the removals are
// finished when it was; a journal that cannot be written ends the run before
// anything is changed that could not be undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "capture_cases.h"
#include "store/journal.h"
#include "store/store.h"
#include "store/text_files.h"

namespace {
// Through a store whose journal is open for a log: appended to an existing
// file, a new file, a note renamed to a kept copy and begun anew, a file
// removed, an archive handed to another program; then the process "stops".
void changeEverything(Sandbox& box) {
  box.write("old.txt", "old\r\n");
  box.write("note", "stored\r\n");
  box.write("gone.txt", "going\r\n");
  box.write("day.lzh", "archive");
  Store store;
  placeJournal(store.journal, box.dir(), kLedgerFile);
  beginLogJournal(store.journal);
  auto append = [&](const std::string& name, const char* text) {
    AppendFile f;
    ASSERT_TRUE(openForAppend(store, f, box.path(name).c_str()));
    ASSERT_TRUE(writeText(f, text));
    ASSERT_TRUE(closeFile(f));
  };
  append("old.txt", "more\n");
  append("new.txt", "new\n");
  ASSERT_TRUE(store.renameFile(box.path("note").c_str(), box.path("note.1").c_str()));
  append("note", "replaced\n");
  ASSERT_TRUE(store.removeFile(box.path("gone.txt").c_str()));
  ASSERT_TRUE(store.beforeProgramChanges(box.path("day.lzh"), "", 0));
  box.write("day.lzh", "rewritten by the archiver");
  ASSERT_TRUE(store.closeAll());
  closeJournal(store.journal);
}

TEST(Journal, EveryChangeOfAStoppedLogIsPutBack) {
  Sandbox box;
  changeEverything(box);
  ASSERT_TRUE(box.exists(kJournalFile));
  Journal next;
  placeJournal(next, box.dir(), kLedgerFile);
  Undone undone = undoStoppedRun(next);
  EXPECT_TRUE(undone.found);
  EXPECT_FALSE(undone.recorded);
  EXPECT_EQ(undone.failures, 0);
  EXPECT_EQ(undone.filesPutBack, 5);
  EXPECT_EQ(box.files(), (Files{{"old.txt", "old\r\n"}, {"note", "stored\r\n"}, {"gone.txt", "going\r\n"},
                                {"day.lzh", "archive"}}));
  EXPECT_FALSE(box.exists(kJournalFile));
  // Nothing is left to undo.
  EXPECT_FALSE(undoStoppedRun(next).found);
}

TEST(Journal, AStoppedLogWhoseCutWasRecordedOnlyFinishesItsRemovals) {
  Sandbox box;
  changeEverything(box);
  box.write(kLedgerFile, "a record\n");
  Journal next;
  placeJournal(next, box.dir(), kLedgerFile);
  Undone undone = undoStoppedRun(next);
  EXPECT_TRUE(undone.recorded);
  EXPECT_EQ(undone.filesPutBack, 0);
  EXPECT_EQ(box.files(), (Files{{"old.txt", "old\r\nmore\r\n"}, {"new.txt", "new\r\n"}, {"note.1", "stored\r\n"},
                                {"note", "replaced\r\n"}, {"day.lzh", "rewritten by the archiver"}}));
  EXPECT_FALSE(box.exists(kJournalFile));
}

TEST(Journal, AnEntryCutShortIsPassedOverAndAnotherFileIsNoJournal) {
  JournalText text;
  ASSERT_TRUE(parseJournal("snipwell journal 12\nA 5 3 0 a/b\nR 0 1 1 pq\nN 0 9 0 cut", text));
  EXPECT_EQ(text.ledgerSize, 12u);
  ASSERT_EQ(text.entries.size(), 2u);
  EXPECT_EQ(text.entries[0].kind, 'A');
  EXPECT_EQ(text.entries[0].size, 5u);
  EXPECT_EQ(text.entries[0].path, "a/b");
  EXPECT_EQ(text.entries[1].path, "p");
  EXPECT_EQ(text.entries[1].other, "q");
  EXPECT_FALSE(parseJournal("not a journal\n", text));
}

// A name may hold line ends and "%": written escaped, each entry stays one
// line of data, and reads back as the name it was; a journal of the older
// form, without the mark, holds its names as they are.
TEST(Journal, NamesAreEscapedSoThatEachEntryIsOneLine) {
  Sandbox box;
  const std::string from = box.path("a\nR 0 1 1 pq\n%41"), to = box.path("b\x01");
  box.write("a\nR 0 1 1 pq\n%41", "x");
  Journal journal;
  placeJournal(journal, box.dir(), kLedgerFile);
  beginLogJournal(journal);
  ASSERT_TRUE(recordRename(journal, from, to));
  closeJournal(journal);
  std::string text = box.read(kJournalFile);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(text.find('\x01'), std::string::npos);
  JournalText read;
  ASSERT_TRUE(parseJournal(text, read));
  ASSERT_EQ(read.entries.size(), 1u);
  EXPECT_EQ(read.entries[0].path, from);
  EXPECT_EQ(read.entries[0].other, to);

  ASSERT_TRUE(parseJournal("snipwell journal 0\nN 0 3 0 %41\n", read));
  ASSERT_EQ(read.entries.size(), 1u);
  EXPECT_EQ(read.entries[0].path, "%41");
}

// Each call of the journal made to fail in turn: the run either goes on
// (a journal that could not be removed, a ledger size that could not be
// told) or ends with the code of the file it was about to change, naming
// the journal or the file; the run again then leaves the tree of one clean
// run.
TEST(Journal, AJournalThatCannotBeWrittenEndsTheRunBeforeTheChange) {
  const std::string log = logOf("-- entering room\n[a] one\n-- exit --\n"
                                "MAIN>> r\n[Room 12] x\n参加者: JIRO\n[JIRO] hi\n** 退室します **\n");
  Sandbox clean;
  clean.write("A.LOG", log);
  ASSERT_EQ(clean.run({"-t", "-d", "A.LOG"}).code, 0);
  int ended = 0;
  for (int n = 1; n < 40; ++n) {
    Sandbox box;
    box.write("A.LOG", log);
    RunResult r = box.runWithFault("journal:" + std::to_string(n), {"-t", "-d", "A.LOG"});
    std::string at = "journal:" + std::to_string(n);
    if (r.code != 0) {
      ++ended;
      EXPECT_TRUE(r.code == 2 || r.code == 6) << at << ": " << r.code;
      // The file made once the journal names it counts with the journal.
      EXPECT_TRUE(r.err.find(box.path(kJournalFile)) != std::string::npos ||
                  r.err.find("cannot open ") != std::string::npos)
          << at << r.err;
      EXPECT_TRUE(box.exists("A.LOG")) << at;
      EXPECT_EQ(box.run({"-t", "-d", "A.LOG"}).code, 0) << at;
    } else if (box.exists(kJournalFile)) {
      // Left behind after the cut was recorded: the next run finishes it.
      EXPECT_NE(r.err.find("cannot remove "), std::string::npos) << at << r.err;
      box.run({"-t", "-d", "A.LOG"});
    }
    EXPECT_EQ(box.files(), clean.files()) << at;
    EXPECT_FALSE(box.exists(kJournalFile)) << at;
  }
  // The journal is made and written to before each of the three files.
  EXPECT_GE(ended, 3);
}
}  // namespace
