// Runs that follow runs: the ledger of logs already cut, --again, and one
// run at a time in a start directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "capture_cases.h"

namespace {
// Runs the program several times in one sandbox and checks what a later run makes of an earlier
// one, through the ledger's records, the screen text and how often the chat turns up in chat.log.
// Tests that need two runs to overlap put a fake lha first in PATH: a changed note makes the run
// call it, and the run stays there until go(). Such a test waits for the archiver to start, acts,
// releases it, and then collects the results.
const std::string kChat = "-- entering room\n[a] one\n[b] two\n-- exit --\n";

std::string chatOnce(int year = 1994) { return stampLine(year) + dos("[a] one\n[b] two\n"); }

// Polls up to 1000 times, 10 ms apart, so it gives up after roughly ten seconds. With an empty
// holding, it is enough that the file can be opened.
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
  // A.LOG begins with the log cut before: only what it grew by is cut.
  EXPECT_EQ(box.read("chat.log"), chatOnce() + chatOnce());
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
  // Both logs hold the same bytes, yet neither is passed over: what counts is what earlier runs
  // cut.
  ASSERT_EQ(box.run({"*.LOG"}).code, 0);
  EXPECT_EQ(box.read("chat.log"), chatOnce() + chatOnce());
}

TEST(Ledger, ARecordAfterABrokenLastLineStandsOnALineOfItsOwn) {
  Sandbox box;
  // This record has no line end. Were the next one glued onto it, the second run would not
  // recognise A.LOG and chat.log would hold the chat twice.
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
  // The sandbox comes first so that this lha is found before an installed one; the system
  // directories stay because the script needs touch, sleep and cat.
  std::string path() const { return "PATH=" + tools_.dir() + ":/usr/bin:/bin"; }
  bool waitUntilStarted() const { return waitForFile(tools_.path("lha.started")); }
  void go() { tools_.write("lha.go", ""); }

 private:
  Sandbox tools_;
};

// The log's <ABC.DEF> and Note 5 lead to ABC/DEF.005. The stored title and body differ from the
// log's, and that difference is what sends the run to the archiver.
const std::string kStoredNote = dos("Note 5  x\n[ BASENOTE ]\nTitle: old\nold body\n");
const std::string kBoardLog = dos("<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: new\nnew body\n-- SCAN COMPLETED --\n");

TEST(RunLock, ASecondRunWaitsForTheFirstNamingItThenPassesOverWhatItCut) {
  Sandbox box;
  WaitingArchiver lha;
  box.write("ABC/DEF.005", kStoredNote);
  box.write("A.LOG", kBoardLog + logOf(kChat));
  BackgroundRun first = box.start({"--archiver", "lha", "A.LOG"}, {lha.path()});
  ASSERT_TRUE(lha.waitUntilStarted());
  BackgroundRun second = box.start({"--archiver", "lha", "A.LOG"}, {lha.path()});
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
  BackgroundRun cut = box.start({"--archiver", "lha", "A.LOG"}, {lha.path()});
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
  BackgroundRun run = box.start({"--archiver", "lha", "A.LOG"}, {lha.path()});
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
  // Up to the Ctrl-Z the bytes are the same as before; the difference behind it alone makes this a
  // new log, hence two chats at the end.
  box.write("A.LOG", logOf(kChat) + "\x1a" + "other text");
  RunResult changed = box.run({"A.LOG"});
  EXPECT_EQ(changed.out.find("Already cut on "), std::string::npos) << changed.out;
  EXPECT_EQ(box.read("chat.log"), chatOnce() + chatOnce());
}

// Sessions of every kind of piece, to follow one another in a log.
const std::string kSessionA =
    logOf("電文X to you\n" + kChat + "<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: t\nbody\n-- SCAN COMPLETED --\n");
const std::string kSessionB =
    logOf("Number : 2\nSender : s\ntext\nMAIN>\n[Room 12] x\nskip\n\x1b[33mone\nlast\n** 退室します **\n"
          "-- entering room\n[c] three\n-- exit --\n"
          "<ABC.DEF>\nNote 6  y\n[ BASENOTE ]\nTitle: u\nbody 2\n-- SCAN COMPLETED --\n");
const std::string kSessionC = logOf("電文Y to you\n" + kChat + "Number : 1\nSubject: s\ntext\nNEWS>\n");

struct Cuts {
  std::map<std::string, std::string> files;  ///< but for the log
  bool logLeft = false;
  std::vector<RunResult> runs;
};

// Writes each of `logs` in turn as A.LOG, all of one date, and cuts it.
Cuts cutInTurn(const std::vector<std::string>& logs, const std::vector<std::string>& args,
               const std::vector<std::string>& lastArgs = {}) {
  Sandbox box;
  Cuts cuts;
  for (size_t i = 0; i < logs.size(); ++i) {
    box.write("A.LOG", logs[i]);
    std::vector<std::string> all = args;
    if (i + 1 == logs.size()) all.insert(all.end(), lastArgs.begin(), lastArgs.end());
    all.push_back("A.LOG");
    cuts.runs.push_back(box.run(all));
  }
  cuts.files = box.files();
  cuts.logLeft = cuts.files.erase("A.LOG") > 0;
  return cuts;
}

// A log cut, then grown by further sessions and cut again each time, leaves
// the files that cutting each session as a log of its own leaves.
TEST(GrownLog, IsCutFromWhereItsLastCutEnded) {
  const std::string endsMidLine = kSessionA + "xx";
  const std::string utf8A = dos("電文X to you\n-- entering room\n[a] 日本語です。漢字かな\n-- exit --\n");
  const std::string utf8B = dos("-- entering room\n[b] 漢字かなです。日本語\n-- exit --\n電文Y to you\n");
  struct Case {
    const char* name;
    std::vector<std::string> grown;     ///< the log at each cut
    std::vector<std::string> separate;  ///< the same sessions as logs of their own
    std::vector<std::string> args;
  } cases[] = {
      {"by a second session", {kSessionA, kSessionA + kSessionB}, {kSessionA, kSessionB}, {"-t"}},
      {"twice", {kSessionA, kSessionA + kSessionB, kSessionA + kSessionB + kSessionC},
       {kSessionA, kSessionB, kSessionC}, {"-t"}},
      // The rest of the line the last cut ended in was cut with it.
      {"in the middle of a line", {endsMidLine, endsMidLine + logOf("-- entering room\n[d] not cut\n") + kSessionB},
       {endsMidLine, kSessionB}, {}},
      {"and is deleted with -d", {kSessionA, kSessionA + kSessionB}, {kSessionA, kSessionB}, {"-d"}},
      {"in UTF-8", {utf8A, utf8A + utf8B}, {utf8A, utf8B}, {"-t"}},
      // The new part is cut in the text it has.
      {"by a UTF-8 session", {kSessionA, kSessionA + utf8B}, {kSessionA, utf8B}, {"-t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cuts grown = cutInTurn(c.grown, c.args);
    Cuts separate = cutInTurn(c.separate, c.args);
    EXPECT_EQ(grown.files, separate.files);
    EXPECT_EQ(grown.logLeft, separate.logLeft);
    for (const RunResult& r : grown.runs) {
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.err.find("changed"), std::string::npos) << r.err;
      EXPECT_EQ(r.out.find("Already cut"), std::string::npos) << r.out;
    }
  }
}

// What the ledger holds of a grown log: a record of all of it, so that it
// is passed over as cut until it grows again.
TEST(GrownLog, IsRecordedWholeAndThenPassedOver) {
  Sandbox box;
  box.write("A.LOG", kSessionA);
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  box.write("A.LOG", kSessionA + kSessionB);
  std::string cutAt = ledgerRecords(box)[0].substr(ledgerRecords(box)[0].find("\t1994-05-14 22:08:12\t") + 21, 19);
  RunResult dry = box.run({"--dry-run", "A.LOG"});
  EXPECT_NE(dry.out.find("  cut from byte " + std::to_string(kSessionA.size()) + " (grown since it was cut on " +
                         cutAt + ")\n"),
            std::string::npos)
      << dry.out;
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  std::vector<std::string> records = ledgerRecords(box);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_NE(records[1].find("\t" + std::to_string(kSessionA.size() + kSessionB.size()) + "\t"), std::string::npos)
      << records[1];
  RunResult again = box.run({"A.LOG"});
  EXPECT_NE(again.out.find("Already cut on "), std::string::npos) << again.out;
  EXPECT_EQ(ledgerRecords(box).size(), 2u);
}

// A log that no longer begins with what was cut of it is cut whole, as
// --again would cut it, and the user is told.
TEST(GrownLog, ALogThatShrankOrChangedInsideIsCutWhole) {
  std::string changedA = kSessionA;
  changedA[changedA.find("one")] = 'O';
  struct Case {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"shrank", kSessionA + kSessionB, kSessionA},
      {"changed inside", kSessionA, changedA},
      {"changed inside and grew", kSessionA, changedA + kSessionB},
      {"changed in what it grew by, then grew", kSessionA + kSessionB, kSessionA + kSessionC + kSessionB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cuts cut = cutInTurn({c.before, c.after}, {"-t"});
    Cuts whole = cutInTurn({c.before, c.after}, {"-t"}, {"--again"});
    EXPECT_EQ(cut.files, whole.files);
    ASSERT_EQ(cut.runs.size(), 2u);
    EXPECT_EQ(cut.runs[1].code, 0);
    EXPECT_NE(cut.runs[1].err.find("A.LOG is not the log cut under its name on "), std::string::npos) << cut.runs[1].err;
    EXPECT_NE(cut.runs[1].err.find(": cut whole\n"), std::string::npos) << cut.runs[1].err;
  }
  Sandbox box;
  box.write("A.LOG", kSessionA + kSessionB);
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  box.write("A.LOG", kSessionA);
  RunResult dry = box.run({"--dry-run", "A.LOG"});
  EXPECT_NE(dry.out.find("  cut whole: Shift-JIS (not the log cut under its name on "), std::string::npos) << dry.out;
}

TEST(RunLock, ARunStoppedByCtrlCLeavesItsLogUnrecordedAndNoLockBehind) {
  Sandbox box;
  WaitingArchiver lha;
  box.write("ABC/DEF.005", kStoredNote);
  box.write("A.LOG", kBoardLog + logOf(kChat));
  BackgroundRun stopped = box.start({"--archiver", "lha", "-d", "A.LOG"}, {lha.path()});
  ASSERT_TRUE(lha.waitUntilStarted());
  kill(stopped.pid, SIGINT);
  RunResult killed = stopped.finish();
  lha.go();
  EXPECT_EQ(killed.code, 128 + SIGINT);
  EXPECT_TRUE(box.exists("A.LOG"));
  EXPECT_TRUE(ledgerRecords(box).empty());
  // The next run neither waits nor passes over the log: it puts back what
  // the stopped one wrote, and cuts it again.
  RunResult next = box.run({"--archiver", "lha", "A.LOG"}, {lha.path()});
  EXPECT_EQ(next.code, 0);
  EXPECT_NE(next.err.find(".snipwell-journal: a stopped run was undone"), std::string::npos) << next.err;
  EXPECT_EQ(next.out.find("Already cut"), std::string::npos);
  EXPECT_EQ(box.read("chat.log"), chatOnce());
  EXPECT_EQ(ledgerRecords(box).size(), 1u);
}

}  // namespace
