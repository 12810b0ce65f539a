// Runs stopped at any moment: ended just before each change it makes to the
// disk (as kill -9 would, through the test build's die:N), and killed from
// outside at random moments with SIGKILL, SIGINT and SIGTERM. The same
// command run again must leave the tree of one run that was never stopped,
// byte for byte, and no log may be gone before its cut was recorded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/lzh_reader.h"
#include "board_cases.h"
#include "support/sandbox.h"

namespace {
const std::string E = "\x1b";

// One of every kind of piece: telegrams sent and arrived, a chat, a topic, a
// mail, a sent mail, a talk-room visit, a changed base note with a
// response, and a note of a board not yet made.
std::string everyPiece(const std::string& tag) {
  return logOf("電文TARO hello " + tag + "\n"
               "-- 電報が届きました --\ntelegram " + tag + "\n-- 以上です --\n"
               "-- entering room\n[a] one " + tag + "\n[b] two\n-- exit --\n"
               "Number : 1\nSubject: s\ntopic " + tag + "\nNEWS>\n"
               "Number : 3\nSender : TARO\nmail " + tag + "\nMAIN>\n"
               "[メール送信]\nsent " + tag + "\n.\n"
               "MAIN>> r\n[Room 12] チェス (3人)\n参加者: JIRO\n[JIRO] room " + tag + "\n** 退室します **\n"
               "<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: new " + tag + "\nnew body\n"
               "Note 5-1  JIRO\nreply " + tag + "\n-- SCAN COMPLETED --\n"
               "<XYZ.QQQ>\nNote 1  y\n[ BASENOTE ]\nfresh " + tag + "\n-- SCAN COMPLETED --\n");
}

const std::string kStoredNote = dos("Note 5  x\n[ BASENOTE ]\nTitle: old\nold body\n");

// What the second log holds: its own pieces, the first log's bytes (a
// copy kept elsewhere), or the first log's bytes and more (a log that grew
// after it was copied).
enum class Second { Own, Copy, Grown };

// Two logs, cut in one run: the second changes the note the first wrote.
void prepare(Sandbox& box, int repeat = 1, Second second = Second::Own) {
  box.write("ABC/DEF.005", kStoredNote);
  box.write("telegram.log", "before\r\n");
  box.write("chat.log", "before\r\n");
  std::string a, b;
  for (int i = 0; i < repeat; ++i) {
    a += everyPiece("a" + std::to_string(i));
    b += everyPiece("b" + std::to_string(i));
  }
  if (second != Second::Own) b = second == Second::Copy ? a : a + b;
  box.write("A.LOG", a, testTime(1994, 5, 14));
  box.write("B.LOG", b, testTime(1994, 5, 15));
}

struct Outcome {
  int code = -1;
  Files files;
  size_t records = 0;
  std::string pieces;  ///< the piece index, which files() leaves out
};

Outcome outcomeOf(const Sandbox& box, int code) {
  EXPECT_FALSE(box.exists(kJournalFile)) << "a run that ended leaves no journal";
  return {code, box.files(), ledgerRecords(box).size(), box.read(kPiecesFile)};
}

// A log is gone only once the ledger records it: until then its bytes are
// in the tree, under its name or set aside.
void expectNoLogLostUncut(const Sandbox& box, const std::string& log, const std::string& bytes,
                          const std::string& what) {
  if (box.exists(log)) return;
  for (const std::string& record : ledgerRecords(box))
    if (record.size() > log.size() && record.compare(record.size() - log.size(), log.size(), log) == 0) return;
  Files all = box.files();
  bool kept = std::any_of(all.begin(), all.end(), [&](const auto& f) { return f.second == bytes; });
  EXPECT_TRUE(kept) << what << ": " << log << " is gone, uncut";
}

// A run stopped after -d removed both logs, both recorded, leaves the run
// again no log to find.
int rerunCode(const Sandbox& box, const std::vector<std::string>& args) {
  bool deleting = std::find(args.begin(), args.end(), "-d") != args.end();
  return deleting && ledgerRecords(box).size() == 2 ? 4 : 0;
}

struct StopCase {
  const char* what;
  std::vector<std::string> args;
  const char* archiver;  ///< the fake lha's script; nullptr for none on PATH
  Second second = Second::Own;
};

const StopCase kCases[] = {
    {"-t -d, an outside archiver rewrites the archive", {"--archiver", "lha", "-t", "-d", "*.LOG"},
     "cat -- \"$2\" \"$3\" > \"$2.new\" 2>/dev/null || cat -- \"$3\" > \"$2.new\"; mv -- \"$2.new\" \"$2\""},
    {"-t, the built-in writer", {"-t", "*.LOG"}, nullptr},
    {"-d, an outside archiver appends", {"--archiver", "lha", "-d", "*.LOG"}, "cat -- \"$3\" >> \"$2\""},
    {"an outside archiver that is not there: old notes kept beside", {"--archiver", "lha", "*.LOG"}, nullptr},
    // What the stopped run recorded is its own: --again does not cut it a
    // second time, and a log of the same bytes, or one that begins with
    // them, is cut whole as in one run.
    {"--again -t", {"--again", "-t", "*.LOG"}, nullptr},
    {"the second log a copy of the first", {"-t", "*.LOG"}, nullptr, Second::Copy},
    {"-d, the second log grown from the first", {"-d", "*.LOG"}, nullptr, Second::Grown},
};

std::vector<std::string> environmentOf(const FakeArchiver* lha, const Sandbox& tools) {
  return {lha ? lha->pathVariable() : "PATH=" + tools.dir()};
}

TEST(StoppedRun, EndedBeforeEachChangeThenRunAgainLeavesTheTreeOfOneRun) {
  for (const StopCase& c : kCases) {
    Sandbox tools;
    std::unique_ptr<FakeArchiver> lha(c.archiver ? new FakeArchiver(c.archiver) : nullptr);
    std::vector<std::string> env = environmentOf(lha.get(), tools);
    Sandbox clean;
    prepare(clean, 1, c.second);
    Outcome want = outcomeOf(clean, clean.run(c.args, env).code);
    ASSERT_EQ(want.code, 0) << c.what;
    ASSERT_EQ(want.records, 2u) << c.what;
    int points = 0;
    for (int n = 1; n < 2000; ++n) {
      Sandbox box;
      prepare(box, 1, c.second);
      std::string a = box.read("A.LOG"), b = box.read("B.LOG");
      RunResult stopped = box.runWithFault("die:" + std::to_string(n), c.args, env);
      if (stopped.code != 128 + SIGKILL) {
        // Past its last change the run was not stopped: it is the clean run.
        Outcome whole = outcomeOf(box, stopped.code);
        EXPECT_EQ(whole.files, want.files) << c.what;
        EXPECT_EQ(whole.pieces, want.pieces) << c.what;
        break;
      }
      ++points;
      std::string at = std::string(c.what) + ", ended before change " + std::to_string(n);
      expectNoLogLostUncut(box, "A.LOG", a, at);
      expectNoLogLostUncut(box, "B.LOG", b, at);
      if (!box.exists(kRunMarkFile) && ledgerRecords(box).size() == want.records) {
        // Stopped as it wrote its last screen lines: its work was done, and
        // a run again is a new run (with --again it rightly cuts again).
        EXPECT_EQ(outcomeOf(box, 0).files, want.files) << at;
        continue;
      }
      int code = rerunCode(box, c.args);
      RunResult again = box.run(c.args, env);
      Outcome got = outcomeOf(box, again.code);
      EXPECT_EQ(got.code, code) << at << "\n" << again.err;
      EXPECT_EQ(got.records, want.records) << at;
      EXPECT_TRUE(got.files == want.files) << at << "\n" << ::testing::PrintToString(got.files);
      EXPECT_EQ(got.pieces, want.pieces) << at;
      if (HasFailure()) return;
    }
    // Every kind of piece and both logs: many places to be stopped at.
    EXPECT_GT(points, 40) << c.what;
  }
}

// The run again, stopped in its turn while it puts files back, then run a
// third time: the undo goes on from where it was stopped.
TEST(StoppedRun, AStopWhileUndoingIsUndoneByTheNextRun) {
  const StopCase& c = kCases[0];
  FakeArchiver lha(c.archiver);
  Sandbox tools;
  std::vector<std::string> env = environmentOf(&lha, tools);
  Sandbox clean;
  prepare(clean);
  Outcome want = outcomeOf(clean, clean.run(c.args, env).code);
  for (int n : {12, 30, 52}) {
    for (int m = 1; m <= 30; ++m) {
      Sandbox box;
      prepare(box);
      ASSERT_EQ(box.runWithFault("die:" + std::to_string(n), c.args, env).code, 128 + SIGKILL);
      std::string at = "stopped before change " + std::to_string(n) + ", then " + std::to_string(m);
      RunResult second = box.runWithFault("die:" + std::to_string(m), c.args, env);
      int code = rerunCode(box, c.args);
      RunResult third = box.run(c.args, env);
      Outcome got = outcomeOf(box, third.code);
      EXPECT_EQ(got.code, code) << at << "\n" << third.err;
      EXPECT_TRUE(got.files == want.files) << at << "\n" << ::testing::PrintToString(got.files);
      EXPECT_EQ(got.pieces, want.pieces) << at;
      if (HasFailure()) return;
    }
  }
}

TEST(StoppedRun, KilledFromOutsideAtRandomMomentsThenRunAgainLeavesTheTreeOfOneRun) {
  // Without an archiver: one left running by a killed run would write on.
  std::vector<std::string> args = {"-t", "-d", "*.LOG"};
  // Enough pieces for a run of some milliseconds.
  constexpr int kRepeat = 40;
  Sandbox tools;
  std::vector<std::string> env = environmentOf(nullptr, tools);
  Sandbox clean;
  prepare(clean, kRepeat);
  auto began = std::chrono::steady_clock::now();
  Outcome want = outcomeOf(clean, clean.run(args, env).code);
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
  ASSERT_EQ(want.code, 0);
  std::mt19937 random(21);
  const int signals[] = {SIGKILL, SIGINT, SIGTERM};
  // A machine busy with other work makes a run's length vary: a kill that
  // came after the run ended aims earlier next time, until 30 have landed.
  long range = long(took.count());
  int stopped = 0;
  for (int i = 0; stopped < 30 && i < 300; ++i) {
    Sandbox box;
    prepare(box, kRepeat);
    std::string a = box.read("A.LOG"), b = box.read("B.LOG");
    int signal = signals[i % 3];
    long delay = long(std::uniform_int_distribution<long>(0, range)(random));
    BackgroundRun run = box.start(args, env);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(run.pid, signal);
    RunResult ended = run.finish();
    std::string at = "signal " + std::to_string(signal) + " after " + std::to_string(delay) + " us";
    if (ended.code == 128 + signal)
      ++stopped;
    else
      range = std::max(1L, delay * 3 / 4);
    expectNoLogLostUncut(box, "A.LOG", a, at);
    expectNoLogLostUncut(box, "B.LOG", b, at);
    int code = rerunCode(box, args);
    RunResult again = box.run(args, env);
    Outcome got = outcomeOf(box, again.code);
    EXPECT_EQ(got.code, code) << at << "\n" << again.err;
    EXPECT_EQ(got.records, want.records) << at;
    EXPECT_TRUE(got.files == want.files) << at;
    EXPECT_EQ(got.pieces, want.pieces) << at;
    if (HasFailure()) return;
  }
  EXPECT_GE(stopped, 30) << "kills that landed inside the run";
}
}  // namespace

namespace {
// The day's archive, at whatever moment the built-in writer is stopped:
// the old archive byte for byte, or the new one whole, never less.
void expectOldOrWhole(const Sandbox& box, const std::string& old, const std::string& at) {
  std::string now = box.read("94-5-14.lzh");
  if (now == old) return;
  auto bytes = reinterpret_cast<const unsigned char*>(now.data());
  LzhListing listing = listLzhArchive(bytes, now.size());
  EXPECT_TRUE(listing.whole) << at;
  EXPECT_EQ(now.compare(0, old.size() - 1, old, 0, old.size() - 1), 0) << at << ": the old members changed";
  EXPECT_GT(listing.members.size(), 1u) << at;
}

void prepareArchive(Sandbox& box, const std::string& archive, int notes) {
  box.write("94-5-14.lzh", archive);
  std::string log = "<ABC.DEF>\n";
  for (int i = 1; i <= notes; ++i) {
    std::string note = "Note " + std::to_string(i) + "  x\n[ BASENOTE ]\n";
    box.write("ABC/DEF." + std::string(i < 10 ? "00" : "0") + std::to_string(i),
              dos(note + "Title: old\nold body " + std::string(size_t(i * 300), 'o') + "\n"));
    log += note + "Title: new\nnew body\nmore\n";
  }
  box.write("A.LOG", logOf(log + "-- SCAN COMPLETED --\n"));
}

TEST(StoppedArchive, IsTheOldOneOrTheNewOneWholeAtEveryStop) {
  Sandbox tools;
  const std::vector<std::string> env = {"PATH=" + tools.dir() + ":/usr/bin:/bin"};
  std::string old;
  {
    Sandbox first;
    first.write("ABC/DEF.099", "an earlier text\r\n");
    first.write("A.LOG", logOf("<ABC.DEF>\nNote 99  x\n[ BASENOTE ]\nTitle: t\nx\n-- SCAN COMPLETED --\n"));
    ASSERT_EQ(first.run({"A.LOG"}, env).code, 0);
    old = first.read("94-5-14.lzh");
  }
  Sandbox clean;
  prepareArchive(clean, old, 3);
  ASSERT_EQ(clean.run({"A.LOG"}, env).code, 0);
  const Files want = clean.files();
  int points = 0;
  for (int n = 1; n < 200; ++n) {
    Sandbox box;
    prepareArchive(box, old, 3);
    RunResult stopped = box.runWithFault("die:" + std::to_string(n), {"A.LOG"}, env);
    if (stopped.code != 128 + SIGKILL) break;
    ++points;
    std::string at = "ended before change " + std::to_string(n);
    expectOldOrWhole(box, old, at);
    // The run again undoes the stopped one and cuts the log whole.
    ASSERT_EQ(box.run({"A.LOG"}, env).code, 0) << at;
    EXPECT_TRUE(box.files() == want) << at << "\n" << ::testing::PrintToString(box.files());
    if (HasFailure()) return;
  }
  EXPECT_GT(points, 15);
  // Signals from outside at random moments of a run of many notes.
  std::mt19937 random(22);
  const int signals[] = {SIGKILL, SIGINT, SIGTERM};
  for (int i = 0; i < 30; ++i) {
    Sandbox box;
    prepareArchive(box, old, 60);
    BackgroundRun run = box.start({"A.LOG"}, env);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, 20000)(random)));
    kill(run.pid, signals[i % 3]);
    run.finish();
    expectOldOrWhole(box, old, "signal " + std::to_string(signals[i % 3]) + ", trial " + std::to_string(i));
    if (HasFailure()) return;
  }
}
}  // namespace
