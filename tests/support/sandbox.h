// End-to-end test support: a fresh temporary start directory, the real
// program run in it, and every file it left behind.
#pragma once
#include <ctime>
#include <map>
#include <string>
#include <vector>

struct RunResult {
  int code = -1;
  std::string out;  ///< standard output, byte for byte
  std::string err;  ///< standard error
};

/// 14 May 1994, 22:08:12 in the tests' time zone (UTC).
time_t testTime(int year = 1994, int month = 5, int day = 14, int hour = 22, int minute = 8,
                int second = 12);

/// The CaptureStamp line as a file holds it (CR LF) for that time.
std::string stampLine(int year = 1994, int month = 5, int day = 14, int hour = 22, int minute = 8,
                      int second = 12);

/// UTF-8 text as Shift-JIS bytes.
std::string sj(const std::string& utf8);

/// "\n" as CR LF, as the program writes and the terminal recorded.
std::string dos(const std::string& text);

/// The run's own bookkeeping in the start directory, which files() leaves
/// out: the ledger of logs cut, the run lock, and the journal that a run
/// stopped in the middle of a log leaves for the next, and the piece index.
extern const char kLedgerFile[];
extern const char kLockFile[];
extern const char kJournalFile[];
extern const char kRunMarkFile[];
extern const char kPiecesFile[];

/// The banner and its empty line.
extern const char kBanner[];

/// The seven lines of command syntax.
extern const char kUsage[];

/// A run started in the background, for runs at the same time and runs
/// stopped halfway.
struct BackgroundRun {
  int pid = -1;
  std::string outDir;  ///< where its standard output and error go, outside the start directory
  std::string errPath() const { return outDir + "/err"; }
  /// Waits for it to end; its exit code (128 + signal when killed) and output.
  RunResult finish();
};

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& rel) const { return dir_ + "/" + rel; }

  /// Writes `bytes` to `rel` (parents made) and dates it `mtime`.
  void write(const std::string& rel, const std::string& bytes, time_t mtime = testTime());
  void mkdir(const std::string& rel);

  /// Runs the program in the start directory (or `cwd` below it) with a
  /// clean environment: PATH, TZ=UTC and `env` ("NAME=value"; a PATH or TZ
  /// there replaces the default).
  RunResult run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const std::string& cwd = "") const;

  /// As run, with the test build that honours SNIPWELL_FAULT="CALL:N,..."
  /// (open, read, write, close, rename, remove, mkdir, chdir).
  RunResult runWithFault(const std::string& fault, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}) const;

  /// As run, as the user `uid` (its group the same number), through
  /// setpriv; only root can. Code 127 when setpriv cannot be started.
  RunResult runAs(unsigned uid, const std::vector<std::string>& args) const;
  /// True when runAs can work here: root, with setpriv.
  static bool canRunAsAnotherUser();

  /// As run, without waiting: the program's output goes to files.
  BackgroundRun start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const;

  /// Every regular file below the start directory, by relative path, but
  /// for the ledger, the lock file and the journal.
  std::map<std::string, std::string> files() const;
  std::string read(const std::string& rel) const;
  bool exists(const std::string& rel) const;

 private:
  std::string dir_;
};

/// The lines of the ledger that are records, in order.
std::vector<std::string> ledgerRecords(const Sandbox& box);

/// The path of the program under test.
const char* programPath();
const char* faultyProgramPath();
