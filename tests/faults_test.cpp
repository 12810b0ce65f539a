// What the system can do to a run: files that cannot be written or closed,
// a start directory that is read-only, a log that vanishes or cannot be read
// halfway, a screen that goes away. Each run here uses -d: whatever a fault
// cost, the log must still be there, the exit code must say the run failed,
// and standard error must say why; a fault that cost nothing must not stop
// the cut.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/sandbox.h"

namespace {
using Files = std::map<std::string, std::string>;

std::string logOf(const std::string& utf8) { return dos(sj(utf8)); }

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `script` with /bin/sh in the start directory, $SNIPWELL naming the
// program under test; for what the sandbox cannot arrange (a mount, a
// screen that is a full disk or a closed pipe). Output is kept outside the
// start directory so that box.files() sees only what the program left.
RunResult runShell(const Sandbox& box, const std::string& script) {
  std::string outDir = box.dir() + ".out";
  std::string mk = "mkdir -p '" + outDir + "'";
  if (std::system(mk.c_str()) != 0) return {};
  std::string out = outDir + "/stdout", err = outDir + "/stderr";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(box.dir().c_str()) != 0) _exit(127);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(127);
    setenv("SNIPWELL", programPath(), 1);
    setenv("TZ", "UTC", 1);
    setenv("CODE", (outDir + "/code").c_str(), 1);
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = slurp(out);
  r.err = slurp(err);
  std::string rm = "rm -rf '" + outDir + "'";
  if (std::system(rm.c_str()) != 0) ADD_FAILURE() << "cannot remove " << outDir;
  return r;
}

const std::string kChat = "-- entering room\n[a] one\n[b] two\n-- exit --\n";

TEST(Faults, AReadOnlyStartDirectoryEndsTheRunAndLeavesEverythingAsItWas) {
  Sandbox box;
  box.write("A.LOG", logOf(kChat));
  box.write("telegram.log", "old\r\n");
  // A read-only bind mount of the start directory, in a mount namespace of
  // its own; root passes over permission bits, not over this.
  RunResult r = runShell(box,
                         "unshare -m sh -c 'mount --bind -o ro \"$PWD\" \"$PWD\"' 2>/dev/null || exit 200\n"
                         "exec unshare -m sh -c 'mount --bind -o ro \"$PWD\" \"$PWD\" && cd \"$PWD\" && "
                         "exec \"$SNIPWELL\" -d A.LOG'");
  if (r.code == 200) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("Cannot open logfile !\n"), std::string::npos);
  EXPECT_NE(r.err.find("cannot open telegram.log: Read-only file system"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("lock"), std::string::npos) << r.err;  // the lock file could not be made: said no more
  EXPECT_EQ(box.files(), (Files{{"A.LOG", logOf(kChat)}, {"telegram.log", "old\r\n"}}));
}

// The write went through but the close reported that the data did not.
// Files written stay open until the end of the log, which closes the log
// first, then telegram.log (the stamp's), then the capture file.
TEST(Faults, ACaptureFileWhoseCloseFailsEndsTheRunAndKeepsTheLog) {
  struct Row {
    const char* what;
    std::string log;
    const char* fault;
    const char* file;
    int code;
    std::vector<std::string> options;
  } rows[] = {
      {"stamp", kChat, "close:2", "telegram.log", 2, {"-d"}},
      {"chat room", kChat, "close:3", "chat.log", 2, {"-d"}},
      {"chat room the log ends in", "-- entering room\n[a] one\n", "close:3", "chat.log", 2, {"-d"}},
      {"telegram in a room", "-- entering room\n電文X\n[a]\n-- exit --\n", "close:2", "telegram.log", 2, {"-d"}},
      {"topic", "Number : 1\nSubject: s\ntext\nNEWS>\n", "close:3", "topics.log", 2, {"-d"}},
      {"mail", "Number : 1\nSender : s\ntext\nMAIN>\n", "close:3", "mail.log", 2, {"-d"}},
      {"sent mail the log ends in", "[メール送信]\ntext\n", "close:3", "sendmail.log", 2, {"-d"}},
      {"room", "[Room 12] x\nskip\n\x1b[33mone\nlast\n** 退室します **\n", "close:3", "room12.log", 6, {"-dt"}},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", logOf(row.log));
    std::vector<std::string> args = row.options;
    args.push_back("A.LOG");
    RunResult r = box.runWithFault(row.fault, args);
    EXPECT_EQ(r.code, row.code) << row.what;
    EXPECT_NE(r.err.find(std::string("cannot write ") + row.file), std::string::npos) << row.what << ": " << r.err;
    EXPECT_EQ(box.read("A.LOG"), logOf(row.log)) << row.what;
    EXPECT_EQ(r.out.find("Delete:"), std::string::npos) << row.what;
  }
}

// A file on a full disk loses only what was held back of it, which goes
// out when the run ends: also when another error ends it first, the loss
// must be named, the exit code stays that error's, and the log is kept.
TEST(Faults, AFileThatLostItsLinesIsNamedWhenAnotherErrorEndsTheRun) {
  const std::string room = "[Room 12] x\nskip\n\x1b[33mone\nlast\n** 退室します **\n";
  const std::string chat = "-- entering room\n[a] one\n-- exit --\n";
  const std::string cutBSStop = "電文 " + std::string(128, '\t') + "\n";
  const std::string noteCannotOpen = "<ABC.DEF>\nNote 5\n[ BASENOTE ]\n-- SCAN COMPLETED --\n";
  struct Row {
    const char* what;
    const char* full;  ///< the file on a full disk
    std::string log;
    const char* message;
  } rows[] = {
      {"room file, then the cutBS stop", "room12.log", room + cutBSStop, "cutBS>Too long string data.\n"},
      {"room file, then a note file that cannot be opened", "room12.log", room + noteCannotOpen,
       "Cannot open logfile !\n"},
      {"chat.log, then the cutBS stop", "chat.log", chat + cutBSStop, "cutBS>Too long string data.\n"},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", logOf(row.log));
    box.mkdir("ABC/DEF.005");
    ASSERT_EQ(symlink("/dev/full", box.path(row.full).c_str()), 0);
    RunResult r = box.run({"-dt", "A.LOG"});
    EXPECT_EQ(r.code, 2) << row.what;
    EXPECT_TRUE(r.out.size() >= std::strlen(row.message) &&
                r.out.compare(r.out.size() - std::strlen(row.message), std::string::npos, row.message) == 0)
        << row.what << ": " << r.out;
    EXPECT_NE(r.err.find(std::string("cannot write ") + row.full + ": No space left on device"), std::string::npos)
        << row.what << ": " << r.err;
    EXPECT_EQ(box.read("A.LOG"), logOf(row.log)) << row.what;
  }
}

TEST(Faults, ALogThatVanishesBeforeItsPassEndsTheRunAfterTheLogsBeforeIt) {
  Sandbox box;
  box.write("A.LOG", logOf(kChat), testTime(1994));
  box.write("B.LOG", logOf(kChat), testTime(1995));
  // Opens: telegram.log and A.LOG, telegram.log and chat.log, then
  // telegram.log and B.LOG.
  RunResult r = box.runWithFault("open:5", {"-d", "*.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cannot open " + box.path("B.LOG")), std::string::npos) << r.err;
  EXPECT_FALSE(box.exists("A.LOG"));  // cut whole before the fault
  EXPECT_EQ(box.read("B.LOG"), logOf(kChat));
  EXPECT_EQ(box.read("chat.log"), stampLine(1994) + dos("[a] one\n[b] two\n"));
}

TEST(Faults, ALogThatCannotBeReadHalfwayIsKeptWithWhatWasCut) {
  // Longer than one read of the text layer, so that the second read fails
  // inside the room; in Shift-JIS, and mixed, read line by line.
  for (const std::string first : {"[a] line\n", "[a] 日本語です。漢字かな日本語です。漢字かな\n"}) {
    SCOPED_TRACE(first);
    std::string log = "-- entering room\n" + first;
    for (int i = 0; i < 8000; ++i) log += "[a] line " + std::to_string(i) + "\n";
    log += "-- exit --\n";
    Sandbox box;
    box.write("A.LOG", dos(log));
    RunResult r = box.runWithFault("read:2", {"-d", "A.LOG"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot read " + box.path("A.LOG")), std::string::npos) << r.err;
    EXPECT_EQ(box.read("A.LOG"), dos(log));
    std::string chat = box.read("chat.log");
    EXPECT_EQ(chat.compare(0, stampLine().size(), stampLine()), 0);
    EXPECT_GT(chat.size(), 1000u);
    EXPECT_LT(chat.size(), dos(log).size());
    // Cut in part, it is not recorded as cut: the next run cuts it again.
    EXPECT_TRUE(ledgerRecords(box).empty());
    RunResult next = box.run({"A.LOG"});
    EXPECT_EQ(next.out.find("Already cut"), std::string::npos);
    EXPECT_EQ(ledgerRecords(box).size(), 1u);
  }
}

// The system failing to list a directory or to tell what a name is: the run
// ends with the code that says so, and the log stays.
TEST(Faults, ADirectoryThatCannotBeListedOrAFileThatCannotBeToldEndsTheRunAndKeepsTheLog) {
  struct Row {
    const char* what;
    const char* fault;
    int code;
    const char* out;  ///< the last line on the screen
    std::string err;  ///< a part of standard error, "" for none
  } rows[] = {
      {"the start directory cannot be listed", "opendir:1", 4, "There are no logfile !\n", ""},
      {"the log found cannot be told a file", "stat:1", 4, "There are no logfile !\n", ""},
      // Stats: the search's of the log, then one for each file opened: the
      // stamp's telegram.log, the log.
      {"the stamp's file cannot be told a file", "stat:2", 2, "Cannot open logfile !\n",
       "cannot open telegram.log: Input/output error"},
      {"the log cannot be told a file", "stat:3", 2, "Cannot open logfile !\n",
       "cannot open LOGPATH: Input/output error"},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", logOf(kChat));
    RunResult r = box.runWithFault(row.fault, {"-d", "A.LOG"});
    EXPECT_EQ(r.code, row.code) << row.what;
    std::string out = row.out;
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), out.size())), out) << row.what << ": " << r.out;
    std::string err = row.err;
    if (size_t at = err.find("LOGPATH"); at != std::string::npos) err.replace(at, 7, box.path("A.LOG"));
    EXPECT_NE(r.err.find(err), std::string::npos) << row.what << ": " << r.err;
    EXPECT_EQ(box.read("A.LOG"), logOf(kChat)) << row.what;
    EXPECT_FALSE(box.exists("chat.log")) << row.what;
  }
  // A directory that cannot be listed for names of another case is no
  // failure: names are then taken as written.
  Sandbox box;
  box.write("A.LOG", logOf(kChat));
  RunResult r = box.runWithFault("opendir:2", {"A.LOG"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(box.read("chat.log"), stampLine() + dos("[a] one\n[b] two\n"));
}

// The screen is not a file the user keeps: losing it must cost no capture.
TEST(Faults, AScreenThatGoesAwayDoesNotStopTheCut) {
  std::string log = "-- entering room\n";
  for (int i = 0; i < 20000; ++i) log += "[a] message " + std::to_string(i) + "\n";
  log += "-- exit --\n";
  std::string chat = stampLine();
  for (int i = 0; i < 20000; ++i) chat += "[a] message " + std::to_string(i) + "\r\n";
  for (const char* script : {// a pager that quit: the reader of a pipe is gone
                             "{ \"$SNIPWELL\" -dr A.LOG; echo $? >\"$CODE\"; } | true; exit $(cat \"$CODE\")",
                             // a full disk
                             "exec \"$SNIPWELL\" -dr A.LOG >/dev/full"}) {
    Sandbox box;
    box.write("A.LOG", dos(log));
    RunResult r = runShell(box, script);
    EXPECT_EQ(r.code, 0) << script;
    // Compared as a whole so that a failure does not print 20000 lines.
    EXPECT_TRUE(box.files() == (Files{{"chat.log", chat}, {"telegram.log", stampLine()}})) << script;
  }
}
// The board capture under each fault, with -d. A note the fault kept from
// its place must be somewhere below the start directory, whole, and the log
// gone only then; a note the fault lost must cost the run its success.
const std::string kStoredNote = dos("Note 5  x\n[ BASENOTE ]\nTitle: old\nold body\n");
const std::string kBoardLog =
    dos("<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: new\nnew body\nmore body\n-- SCAN COMPLETED --\n");
const std::string kReplaced = dos("Note 5  x\n[ BASENOTE ]\nTitle: new\nnew body\nmore body\n");
const std::string kNewNote = dos("Note 5  x\n[ BASENOTE ]\nTitle: new\nnew body\nmore body\n");

struct BoardFault {
  const char* what;
  std::string archiver;  ///< the fake lha's script, run by --archiver lha; "" for none on PATH
  const char* fault;     ///< SNIPWELL_FAULT, or "" for the normal build
  bool stored;           ///< ABC/DEF.005 exists before the run
  int code;
  Files want;            ///< every file but telegram.log (and A.LOG while kept)
};

TEST(Faults, TheBoardCaptureUnderEachFaultKeepsEveryNoteOrTheLog) {
  const std::string keeps = "cat -- \"$3\" >> \"$2\"";
  const BoardFault cases[] = {
      {"archiver works", keeps, "", true, 0,
       {{"94-5-14.lzh", kStoredNote}, {"ABC/DEF.005", kReplaced}}},
      {"archiver fails", "exit 1", "", true, 0, {{"ABC/DEF.005.1", kStoredNote}, {"ABC/DEF.005", kReplaced}}},
      {"archiver missing", "", "", true, 0, {{"ABC/DEF.005.1", kStoredNote}, {"ABC/DEF.005", kReplaced}}},
      {"archiver killed", "kill -9 $$", "", true, 0, {{"ABC/DEF.005.1", kStoredNote}, {"ABC/DEF.005", kReplaced}}},
      {"archiver works, the old note cannot be removed", keeps, "remove:1", true, 0,
       {{"94-5-14.lzh", kStoredNote}, {"ABC/DEF.005.1", kStoredNote}, {"ABC/DEF.005", kReplaced}}},
      {"archiver fails, the old note cannot be moved", "exit 1", "rename:1", true, 0,
       {{"ABC/DEF.005", kStoredNote + kReplaced}}},
      // Opens: telegram.log, the log, the stored note to compare it.
      {"the stored note cannot be read", keeps, "open:3", true, 0,
       {{"ABC/DEF.005", kStoredNote + kNewNote}}},
      {"the board directory cannot be made", keeps, "mkdir:1", false, 0, {{"DEF.005", kNewNote}}},
      // The first chdir finds no directory; the second, after mkdir, fails.
      {"the board directory cannot be entered", keeps, "chdir:2", false, 0, {{"DEF.005", kNewNote}}},
      // Writes: the stamp, then the note file when it is closed.
      {"the note file cannot be written", keeps, "write:2", false, 2, {{"ABC/DEF.005", ""}}},
      // A run that failed leaves the old note set aside, for the next run
      // to put back before it cuts the log again.
      {"the new note file cannot be written", keeps, "write:2", true, 2,
       {{"94-5-14.lzh", kStoredNote}, {"ABC/(set aside)", kStoredNote}, {"ABC/DEF.005", ""}}},
      // Closes: the stored note after comparing, the new archive after
      // checking it, the stamp's telegram.log before the old note is
      // removed; at the end of the log the log, then the note.
      {"the note file cannot be closed", keeps, "close:5", true, 2,
       {{"94-5-14.lzh", kStoredNote}, {"ABC/(set aside)", kStoredNote}, {"ABC/DEF.005", kReplaced}}},
  };
  for (const BoardFault& c : cases) {
    Sandbox tools, box;
    std::string path = "PATH=" + tools.dir() + ":/usr/bin:/bin";
    if (!c.archiver.empty()) {
      tools.write("lha", "#!/bin/sh\n" + c.archiver + "\n");
      chmod(tools.path("lha").c_str(), 0755);
    } else {
      path = "PATH=" + tools.dir();
    }
    if (c.stored) box.write("ABC/DEF.005", kStoredNote);
    box.write("A.LOG", kBoardLog);
    const std::vector<std::string> args = {"--archiver", "lha", "-d", "A.LOG"};
    RunResult r = *c.fault ? box.runWithFault(c.fault, args, {path}) : box.run(args, {path});
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err;
    Files want = c.want;
    want["telegram.log"] = stampLine();
    if (c.code != 0) {
      want["A.LOG"] = kBoardLog;
      EXPECT_NE(r.err.find("DEF.005"), std::string::npos) << c.what << ": " << r.err;
    }
    Files left;
    for (const auto& [name, bytes] : box.files())
      left[name.find("/.snipwell-gone-") != std::string::npos ? "ABC/(set aside)" : name] = bytes;
    EXPECT_EQ(left, want) << c.what;
  }
}
// The ledger and the run lock: whatever goes wrong with them, the cut goes
// on whole, and standard error says what.
const std::string chatOnce = stampLine() + dos("[a] one\n[b] two\n");


// Whatever is wrong with the ledger, the cut goes on whole and says so.
TEST(Faults, ALedgerThatCannotBeUsedNeverStopsACut) {
  struct Row {
    const char* what;
    std::string ledger;  ///< written before the run; "/" for a directory, "|" for a named pipe
    const char* fault;   ///< SNIPWELL_FAULT, or ""
    const char* says;    ///< on standard error
    bool recorded;       ///< the ledger holds a record of A.LOG afterwards
  } rows[] = {
      {"garbage", "\x01\x02 not a ledger\n\xff\xfe\n", "", "2 line(s) that are not records", true},
      {"a record cut short", "0123456789abcdef\t12", "", "1 line(s) that are not records", true},
      {"a directory", "/", "", "Is a directory", false},
      {"a named pipe", "|", "", "cannot record", false},
      // Its calls with no ledger yet: the open that finds none, then the
      // record's open, write and close.
      {"unreadable", "", "ledger:1", "cannot read", true},
      {"a full disk", "", "ledger:3", "No space left on device", false},
      {"a record that cannot be opened", "", "ledger:2", "cannot record", false},
  };
  for (const Row& row : rows) {
    Sandbox box;
    if (row.ledger == "/") {
      box.mkdir(kLedgerFile);
    } else if (row.ledger == "|") {
      ASSERT_EQ(mkfifo(box.path(kLedgerFile).c_str(), 0644), 0);
    } else if (!row.ledger.empty()) {
      box.write(kLedgerFile, row.ledger);
    }
    box.write("A.LOG", logOf(kChat));
    RunResult r = *row.fault ? box.runWithFault(row.fault, {"-d", "A.LOG"}) : box.run({"-d", "A.LOG"});
    EXPECT_EQ(r.code, 0) << row.what;
    EXPECT_NE(r.err.find(row.says), std::string::npos) << row.what << ": " << r.err;
    EXPECT_EQ(box.read("chat.log"), chatOnce) << row.what;
    EXPECT_FALSE(box.exists("A.LOG")) << row.what;  // a clean cut, whatever the ledger
    if (row.ledger != "/" && row.ledger != "|") {
      EXPECT_EQ(ledgerRecords(box).size(), row.recorded ? 1u : 0u) << row.what;
    }
  }
}

// A log read before its pass (to tell its text, or its hash when the ledger
// may know it) that cannot be read there is cut as a Shift-JIS log not cut
// before, and recorded.
TEST(Faults, ALogThatCannotBeReadBeforeItsPassIsCutAsIfNew) {
  struct Row {
    const char* what;
    bool known;       ///< the ledger has a record of its size
    const char* err;  ///< standard error
  } rows[] = {
      {"its text", false, ""},
      {"its hash", true, "cannot read %s to tell whether it was cut before: Input/output error; it is cut\n"},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", logOf(kChat));
    if (row.known) {
      ASSERT_EQ(box.run({"A.LOG"}).code, 0);
    }
    // Its calls: the size, then the open of the read.
    RunResult r = box.runWithFault("look:2", {"-d", "A.LOG"});
    EXPECT_EQ(r.code, 0) << row.what;
    std::string err = row.err;
    if (size_t at = err.find("%s"); at != std::string::npos) err.replace(at, 2, box.path("A.LOG"));
    EXPECT_EQ(r.err, err.empty() ? "" : "snipwell: " + err) << row.what;
    EXPECT_FALSE(box.exists("A.LOG")) << row.what;
    EXPECT_EQ(ledgerRecords(box).size(), row.known ? 2u : 1u) << row.what;
  }
}

TEST(Faults, ALockThatCannotBeTakenIsReportedAndTheRunGoesOn) {
  for (const char* fault : {"lock:1", "lock:2"}) {
    Sandbox box;
    box.write("A.LOG", logOf(kChat));
    RunResult r = box.runWithFault(fault, {"-d", "A.LOG"});
    EXPECT_EQ(r.code, 0) << fault;
    EXPECT_NE(r.err.find("cannot lock " + box.dir() + "/" + kLockFile), std::string::npos) << fault << r.err;
    EXPECT_EQ(box.read("chat.log"), chatOnce) << fault;
  }
}
}  // namespace

namespace {
// A tmpfs of `kb` KB at `path` while it lives; mounted() is false where
// the tests may not mount (not root, or no right to).
struct SmallDisk {
  std::string path;
  bool mounted = false;
  SmallDisk(const std::string& where, int kb) : path(where) {
    ::mkdir(path.c_str(), 0755);
    std::string size = "size=" + std::to_string(kb) + "k";
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
  }
};

Files treeOf(const std::string& dir) {
  Files tree;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    std::string rel = std::filesystem::relative(e.path(), dir).string();
    if (e.is_regular_file() && rel.rfind(".snipwell-", 0) != 0) tree[rel] = slurp(e.path().string());
  }
  return tree;
}
}  // namespace

// A full disk at any moment of a cut: the run fails naming what was lost,
// every file holds whole lines only, and a run again on a roomy disk gives
// the files of one clean run.
TEST(Faults, AFullDiskTearsNoLineAndARunAgainElsewhereGivesOneCleanRun) {
  std::string log;
  for (int k = 0; k < 30; ++k) {
    log += "-- entering room " + std::to_string(k) + " --\n";
    for (int i = 0; i < 40; ++i) log += "[TARO] 発言 " + std::to_string(k * 100 + i) + std::string(50, 'x') + "\n";
    log += "電文JIRO " + std::string(40, 't') + "\n-- exit --\n";
    if (k % 10 != 0) continue;
    log += "<B" + std::to_string(k) + ".NEWS>\nNote " + std::to_string(k + 1) + "    TARO      94/05/10 21:03\n";
    log += "[ BASENOTE ]\nTitle: 題 " + std::to_string(k) + "\n" + std::string(300, 'n') + "\n-- SCAN COMPLETED --\n";
  }
  Sandbox box;
  box.write("BENCH.LOG", logOf(log));
  const std::vector<std::string> env = {"LOG=" + box.dir()};
  box.mkdir("clean");
  ASSERT_EQ(box.run({"-t", "-h", "BENCH.LOG"}, env, "clean").code, 0);
  const Files clean = treeOf(box.path("clean"));
  int failed = 0;
  for (int kb : {16, 32, 48, 64, 80}) {
    std::string where = box.path("full" + std::to_string(kb));
    SmallDisk disk(where, kb);
    if (!disk.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    RunResult r = box.run({"-t", "-h", "BENCH.LOG"}, env, "full" + std::to_string(kb));
    if (r.code == 0) continue;
    ++failed;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << kb << ": " << r.err;
    for (const auto& [rel, bytes] : treeOf(where)) {
      auto whole = clean.find(rel);
      ASSERT_NE(whole, clean.end()) << kb << ": " << rel;
      EXPECT_EQ(whole->second.compare(0, bytes.size(), bytes), 0) << kb << ": " << rel;
      EXPECT_TRUE(bytes.empty() || bytes.back() == '\n') << kb << ": " << rel << " ends torn";
    }
    std::string again = box.path("again" + std::to_string(kb));
    std::filesystem::copy(where, again, std::filesystem::copy_options::recursive);
    RunResult rerun = box.run({"-t", "-h", "BENCH.LOG"}, env, "again" + std::to_string(kb));
    EXPECT_EQ(rerun.code, 0) << kb << ": " << rerun.err;
    EXPECT_EQ(treeOf(again), clean) << kb;
  }
  EXPECT_GE(failed, 2);
}
