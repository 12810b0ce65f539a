// Runs that follow runs: the ledger of logs already cut, --again, and one
// run at a time in a start directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "capture_cases.h"

namespace {
const std::string kChat = "-- entering room\n[a] one\n[b] two\n-- exit --\n";

std::string chatOnce(int year = 1994) { return stampLine(year) + dos("[a] one\n[b] two\n"); }

bool waitForFile(const std::string& path, const std::string& holding = "") {
  for (int i = 0; i < 1000; ++i) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in && text.find(holding) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(Ledger, ASecondRunPassesOverWhatTheFirstCutUnderAnyName) {
  Sandbox box;
  box.write("A.LOG", logOf(kChat));
  RunResult first = box.run({"A.LOG"});
  ASSERT_EQ(first.code, 0);
  ASSERT_EQ(ledgerRecords(box).size(), 1u);
  EXPECT_NE(ledgerRecords(box)[0].find("\t" + std::to_string(logOf(kChat).size()) + "\t1994-05-14 22:08:12\t"),
            std::string::npos)
      << ledgerRecords(box)[0];

  // The same bytes under another name, beside a log that grew since.
  box.write("B.LOG", logOf(kChat), testTime(1995));
  box.write("A.LOG", logOf(kChat + kChat));
  box.write("C.LOG", logOf(kChat), testTime(1996));
  ASSERT_EQ(std::rename(box.path("C.LOG").c_str(), box.path("OLD.TXT").c_str()), 0);
  RunResult second = box.run({"-d", "*.*"});
  EXPECT_EQ(second.code, 0) << second.err;
  std::string cutAt = ledgerRecords(box)[0].substr(ledgerRecords(box)[0].find("\t1994-05-14 22:08:12\t") + 21, 19);
  EXPECT_NE(second.out.find("Already cut on " + cutAt + ": " + box.path("B.LOG") + " (--again cuts it again)\n"),
            std::string::npos)
      << second.out;
  EXPECT_NE(second.out.find("Already cut on " + cutAt + ": " + box.path("OLD.TXT")), std::string::npos);
  EXPECT_NE(second.out.find("<<<Target Logfile is " + box.path("A.LOG")), std::string::npos);
  // Found were these three (not chat.log and telegram.log); two were cut before.
  EXPECT_NE(second.out.find("\nCutted 1 file(s)\n"), std::string::npos) << second.out;
  // -d took the log it cut and none of those it passed over.
  EXPECT_FALSE(box.exists("A.LOG"));
  EXPECT_TRUE(box.exists("B.LOG"));
  EXPECT_TRUE(box.exists("OLD.TXT"));
  EXPECT_EQ(box.read("chat.log"), chatOnce() + chatOnce() + chatOnce());
  EXPECT_EQ(ledgerRecords(box).size(), 2u);
}

TEST(Ledger, AgainCutsEveryLogAndRecordsItAnew) {
  Sandbox box;
  box.write("A.LOG", logOf(kChat));
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  RunResult again = box.run({"--again", "-d", "A.LOG"});
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out, cutScreen(box, screenOf("{34}== Found chat log ==\n{0}"), true));
  EXPECT_EQ(box.read("chat.log"), chatOnce() + chatOnce());
  EXPECT_EQ(ledgerRecords(box).size(), 2u);
}

TEST(Ledger, LogsFoundTwiceInOneRunAreBothCut) {
  Sandbox box;
  box.write("A.LOG", logOf(kChat));
  box.write("B.LOG", logOf(kChat));
  ASSERT_EQ(box.run({"*.LOG"}).code, 0);
  EXPECT_EQ(box.read("chat.log"), chatOnce() + chatOnce());
}

TEST(Ledger, ARecordAfterABrokenLastLineStandsOnALineOfItsOwn) {
  Sandbox box;
  box.write(kLedgerFile, "0123456789abcdef\t12");
  box.write("A.LOG", logOf(kChat));
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  RunResult second = box.run({"A.LOG"});
  EXPECT_NE(second.out.find("Already cut on "), std::string::npos) << second.out;
  EXPECT_EQ(box.read("chat.log"), chatOnce());
}

// A stand-in archiver that says it started and then waits for "go": a run
// that reaches a changed note stays in its pass until the test lets it on.
// A test that stops early removes the script, which then ends too.
class WaitingArchiver {
 public:
  WaitingArchiver() {
    tools_.write("lha", "#!/bin/sh\ntouch \"$0.started\"\n"
                        "while [ ! -e \"$0.go\" ]; do [ -e \"$0\" ] || exit 1; sleep 0.01; done\n"
                        "cat -- \"$3\" >> \"$2\"\n");
    chmod(tools_.path("lha").c_str(), 0755);
  }
  std::string path() const { return "PATH=" + tools_.dir() + ":/usr/bin:/bin"; }
  bool waitUntilStarted() const { return waitForFile(tools_.path("lha.started")); }
  void go() { tools_.write("lha.go", ""); }

 private:
  Sandbox tools_;
};

const std::string kStoredNote = dos("Note 5  x\n[ BASENOTE ]\nTitle: old\nold body\n");
const std::string kBoardLog = dos("<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: new\nnew body\n-- SCAN COMPLETED --\n");

TEST(RunLock, ASecondRunWaitsForTheFirstNamingItThenPassesOverWhatItCut) {
  Sandbox box;
  WaitingArchiver lha;
  box.write("ABC/DEF.005", kStoredNote);
  box.write("A.LOG", kBoardLog + logOf(kChat));
  BackgroundRun first = box.start({"A.LOG"}, {lha.path()});
  ASSERT_TRUE(lha.waitUntilStarted());
  BackgroundRun second = box.start({"A.LOG"}, {lha.path()});
  bool waited = waitForFile(second.errPath(), "process " + std::to_string(first.pid));
  lha.go();
  RunResult one = first.finish();
  RunResult two = second.finish();
  ASSERT_TRUE(waited) << two.err;
  EXPECT_EQ(two.err, "snipwell: another run (process " + std::to_string(first.pid) + ") is cutting in " +
                         box.dir() + "; waiting for it to end\n");
  EXPECT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(two.code, 0) << two.err;
  EXPECT_NE(two.out.find("Already cut on "), std::string::npos) << two.out;
  EXPECT_EQ(box.read("chat.log"), chatOnce());
}

TEST(RunLock, AnExportWaitsForTheCutUnderWayAndShowsAllItCut) {
  Sandbox box;
  WaitingArchiver lha;
  box.write("ABC/DEF.005", kStoredNote);
  box.write("A.LOG", kBoardLog + logOf(kChat));
  BackgroundRun cut = box.start({"A.LOG"}, {lha.path()});
  ASSERT_TRUE(lha.waitUntilStarted());
  BackgroundRun site = box.start({"--html", "site"});
  bool waited = waitForFile(site.errPath(), "process " + std::to_string(cut.pid));
  lha.go();
  EXPECT_EQ(cut.finish().code, 0);
  RunResult exported = site.finish();
  ASSERT_TRUE(waited) << exported.err;
  EXPECT_EQ(exported.code, 0) << exported.err;
  // The chat room comes after the changed note in the log.
  EXPECT_TRUE(box.exists("site/chat-1.html"));
}

TEST(Ledger, ALogThatGrewWhileItWasCutIsNotRecorded) {
  Sandbox box;
  WaitingArchiver lha;
  box.write("ABC/DEF.005", kStoredNote);
  box.write("A.LOG", kBoardLog);
  BackgroundRun run = box.start({"A.LOG"}, {lha.path()});
  ASSERT_TRUE(lha.waitUntilStarted());
  {
    std::ofstream grow(box.path("A.LOG"), std::ios::app | std::ios::binary);
    grow << logOf(kChat);
  }
  lha.go();
  RunResult r = run.finish();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "snipwell: " + box.path("A.LOG") + " changed while it was cut; it is not recorded as cut\n");
  EXPECT_TRUE(ledgerRecords(box).empty());
}

// The pass stops at a Ctrl-Z; the ledger still knows the log by all of it.
TEST(Ledger, ALogWithTextAfterACtrlZIsKnownByAllItsBytes) {
  Sandbox box;
  box.write("A.LOG", logOf(kChat) + "\x1a" + "more text");
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  RunResult again = box.run({"A.LOG"});
  EXPECT_NE(again.out.find("Already cut on "), std::string::npos) << again.out;
  box.write("A.LOG", logOf(kChat) + "\x1a" + "other text");
  RunResult changed = box.run({"A.LOG"});
  EXPECT_EQ(changed.out.find("Already cut on "), std::string::npos) << changed.out;
  EXPECT_EQ(box.read("chat.log"), chatOnce() + chatOnce());
}

TEST(RunLock, ARunStoppedByCtrlCLeavesItsLogUnrecordedAndNoLockBehind) {
  Sandbox box;
  WaitingArchiver lha;
  box.write("ABC/DEF.005", kStoredNote);
  box.write("A.LOG", kBoardLog + logOf(kChat));
  BackgroundRun stopped = box.start({"-d", "A.LOG"}, {lha.path()});
  ASSERT_TRUE(lha.waitUntilStarted());
  kill(stopped.pid, SIGINT);
  RunResult killed = stopped.finish();
  lha.go();
  EXPECT_EQ(killed.code, 128 + SIGINT);
  EXPECT_TRUE(box.exists("A.LOG"));
  EXPECT_TRUE(ledgerRecords(box).empty());
  // The next run neither waits nor passes over the log: it puts back what
  // the stopped one wrote, and cuts it again.
  RunResult next = box.run({"A.LOG"}, {lha.path()});
  EXPECT_EQ(next.code, 0);
  EXPECT_NE(next.err.find(".snipwell-journal: a stopped run was undone"), std::string::npos) << next.err;
  EXPECT_EQ(next.out.find("Already cut"), std::string::npos);
  EXPECT_EQ(box.read("chat.log"), chatOnce());
  EXPECT_EQ(ledgerRecords(box).size(), 1u);
}

}  // namespace
