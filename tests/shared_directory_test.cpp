// A start directory shared by users: a symbolic link planted there must not
// steer what the cutter writes. The run's own books are never followed
// through a link; a capture, note or room file is written through one only
// when the link is the cutting user's or root's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "capture_cases.h"

namespace {
const std::string kChatLog = logOf("-- entering room\n[a] hi\n-- exit --\n");
const uid_t kNobody = 65534, kDaemon = 1;

// Who runs the cut, who owns the link, and whether it is followed: as the
// kernel's protected_symlinks rule has it.
struct Owners {
  uid_t cutter, link;
  bool followed;
} const kOwners[] = {
    {0, kNobody, false}, {0, 0, true}, {kNobody, 0, true}, {kNobody, kDaemon, false}, {kNobody, kNobody, true},
};

TEST(SharedDirectory, TheLedgerLockAndJournalAreNeverFollowedThroughALink) {
  for (const char* book : {kLedgerFile, kLockFile, kJournalFile}) {
    for (bool dangling : {false, true}) {
      Sandbox box, outside;
      if (!dangling) outside.write("bashrc", "theirs\n");
      box.write("A.LOG", kChatLog);
      ASSERT_EQ(symlink(outside.path("bashrc").c_str(), box.path(book).c_str()), 0);
      RunResult r = box.run({"-d", "A.LOG"});
      std::string what = std::string(book) + (dangling ? " dangling" : "");
      EXPECT_EQ(r.code, 2) << what;
      EXPECT_NE(r.err.find(box.path(book) + " is a symbolic link"), std::string::npos) << what << r.err;
      EXPECT_EQ(box.files(), (Files{{"A.LOG", kChatLog}})) << what;
      EXPECT_EQ(outside.files(), (dangling ? Files{} : Files{{"bashrc", "theirs\n"}})) << what;
    }
  }
}

TEST(SharedDirectory, AFileLinkedByAnotherUserStopsTheRunAndKeepsTheLog) {
  if (!Sandbox::canRunAsAnotherUser()) GTEST_SKIP() << "needs root and setpriv to act as two users";
  struct Kind {
    const char* file;
    const char* shown;  // as the message names it
    std::string log;
  } kinds[] = {
      {"chat.log", "chat.log", kChatLog},
      {"room12.log", "room12.log", logOf("[Room 12] x\nskip\n\x1b[33mhi\n[a] b\nlast\n** 退室します **\n")},
      {"ABC/DEF.005", "DEF.005", logOf("<ABC.DEF>\nType [?] for help.\nNote 5    TARO\n[ BASENOTE ]\nTitle: five\n"
                            "line one\n-- SCAN COMPLETED --\n")},
  };
  for (const Kind& kind : kinds) {
    for (const Owners& o : kOwners) {
      std::string what = std::string(kind.file) + " cut by " + std::to_string(o.cutter) + ", linked by " +
                         std::to_string(o.link);
      Sandbox box, outside;
      outside.write("target", "theirs\r\n");
      ASSERT_EQ(chmod(outside.dir().c_str(), 0755), 0);
      ASSERT_EQ(chmod(outside.path("target").c_str(), 0666), 0);
      box.mkdir("ABC");
      box.write("A.LOG", kind.log);
      ASSERT_EQ(chmod(box.dir().c_str(), 01777), 0);
      ASSERT_EQ(chmod(box.path("ABC").c_str(), 0777), 0);
      ASSERT_EQ(chown(box.path("A.LOG").c_str(), o.cutter, o.cutter), 0);
      ASSERT_EQ(symlink(outside.path("target").c_str(), box.path(kind.file).c_str()), 0);
      ASSERT_EQ(lchown(box.path(kind.file).c_str(), o.link, o.link), 0);
      RunResult r = o.cutter == 0 ? box.run({"-dt", "A.LOG"}) : box.runAs(o.cutter, {"-dt", "A.LOG"});
      std::string target = outside.read("target");
      if (o.followed) {
        EXPECT_EQ(r.code, 0) << what << r.err;
        EXPECT_GT(target.size(), std::string("theirs\r\n").size()) << what;
        EXPECT_FALSE(box.exists("A.LOG")) << what;
      } else {
        EXPECT_EQ(r.code, 2) << what;
        EXPECT_NE(r.err.find(std::string(kind.shown) + " is a symbolic link"), std::string::npos) << what << r.err;
        EXPECT_EQ(target, "theirs\r\n") << what;
        EXPECT_EQ(box.read("A.LOG"), kind.log) << what;
      }
    }
  }
}

// A board's directory, or the first level of a two-level board's, that is
// a link: the notes would go wherever it leads.
TEST(SharedDirectory, ABoardDirectoryLinkedByAnotherUserStopsTheRunAndKeepsTheLog) {
  if (!Sandbox::canRunAsAnotherUser()) GTEST_SKIP() << "needs root and setpriv to act as two users";
  struct Board {
    const char* header;
    const char* note;  // where the note lands below the link's target
  } boards[] = {{"<ABC.DEF>", "DEF.005"}, {"<ABC.DEF.GHI>", "DEF/GHI.005"}};
  for (const Board& board : boards) {
    for (const Owners& o : kOwners) {
      std::string what = std::string(board.header) + " cut by " + std::to_string(o.cutter) + ", linked by " +
                         std::to_string(o.link);
      const std::string log = logOf(std::string(board.header) +
                                    "\nType [?] for help.\nNote 5    TARO\n[ BASENOTE ]\nTitle: five\nline one\n"
                                    "-- SCAN COMPLETED --\n");
      Sandbox box, outside;
      outside.mkdir("boards");
      ASSERT_EQ(chmod(outside.dir().c_str(), 0755), 0);
      ASSERT_EQ(chmod(outside.path("boards").c_str(), 0777), 0);
      box.write("A.LOG", log);
      ASSERT_EQ(chmod(box.dir().c_str(), 01777), 0);
      ASSERT_EQ(chown(box.path("A.LOG").c_str(), o.cutter, o.cutter), 0);
      ASSERT_EQ(symlink(outside.path("boards").c_str(), box.path("ABC").c_str()), 0);
      ASSERT_EQ(lchown(box.path("ABC").c_str(), o.link, o.link), 0);
      RunResult r = o.cutter == 0 ? box.run({"-d", "A.LOG"}) : box.runAs(o.cutter, {"-d", "A.LOG"});
      if (o.followed) {
        EXPECT_EQ(r.code, 0) << what << r.err;
        EXPECT_TRUE(outside.exists(std::string("boards/") + board.note)) << what;
        EXPECT_FALSE(box.exists("A.LOG")) << what;
      } else {
        EXPECT_EQ(r.code, 2) << what;
        EXPECT_NE(r.err.find("ABC is a symbolic link that neither you nor root own"), std::string::npos)
            << what << r.err;
        EXPECT_EQ(outside.files(), Files{}) << what;
        EXPECT_EQ(box.read("A.LOG"), log) << what;
      }
    }
  }
}

// What a record holds of a log's name is data to any reader of the file;
// records written before, with names as they were, are still matched.
TEST(SharedDirectory, ALogNameIsEscapedInTheLedgerAndOldRecordsStillMatch) {
  const std::string name = "x;echo INJECTED;$(id) 100%.LOG";
  Sandbox box;
  box.write(name, kChatLog);
  ASSERT_EQ(box.run({"*.LOG"}).code, 0);
  std::vector<std::string> records = ledgerRecords(box);
  ASSERT_EQ(records.size(), 1u);
  std::string path = records[0].substr(records[0].rfind('\t') + 1);
  EXPECT_EQ(path, box.path("x%3Becho%20INJECTED%3B%24%28id%29%20100%25.LOG")) << path;
  // Changed inside since: found by its escaped record, and cut whole.
  box.write(name, logOf("-- entering room\n[b] ho\n-- exit --\n"));
  RunResult changed = box.run({"*.LOG"});
  EXPECT_NE(changed.err.find("is not the log cut under its name on"), std::string::npos) << changed.err;

  // A record of the older form holds the name as it was.
  Sandbox old;
  old.write(name, kChatLog);
  old.write(kLedgerFile, "0123456789abcdef\t3\t1994-05-14 22:08:12\t1994-05-15 10:00:00\t" + old.path(name) + "\n");
  RunResult r = old.run({"*.LOG"});
  EXPECT_NE(r.err.find("is not the log cut under its name on 1994-05-15 10:00:00"), std::string::npos) << r.err;
}
}  // namespace
