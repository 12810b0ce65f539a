// The log run: from the pattern to "Cutted N file(s)", each log planned,
// cut and recorded in turn; the first failure ends the run.
#include "run/log_table.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/ledger_file.h"
#include "platform/os_calls.h"
#include "platform/run_lock.h"
#include "platform/screen.h"
#include "run/board_list.h"
#include "run/ledger.h"
#include "run/log_plan.h"
#include "run/name_date.h"
#include "run/no_log.h"
#include "run/run_mark.h"
#include "run/options.h"
#include "run/own_files.h"
#include "run/log_pass.h"
#include "run/quit.h"
#include "run/run.h"
#include "run/run_report.h"
#include "store/dir_search.h"
#include "store/journal.h"
#include "store/store.h"
#include "text/sjis.h"

int collectLogs(Store& store, LogTable& logTable, const BoardSelectionList& boardList, const char* pattern) {
  std::vector<FoundFile> found;
  searchDirectory(store, pattern, found, std::numeric_limits<int>::max());
  std::string directory = directoryPart(pattern);
  CollectionPlace place = collectionPlaceOf(store, directory);
  logTable = LogTable{};
  for (const FoundFile& file : found) {
    if (ownFileKind(store, boardList, place, directory, file) != OwnFile::None) {
      ++logTable.ownFiles;
      continue;
    }
    logTable.nameIndex.push_back(logTable.count++);
    logTable.names.push_back(file.name);
    logTable.fileDate.push_back(file.stamp.date);
    logTable.fileTime.push_back(file.stamp.time);
  }
  return logTable.count == 0 ? -1 : 0;
}

bool logDirectory(std::string& out) {
  const char* value = os::environment("LOG");
  if (!value) return false;
  out = value;
  if (out.empty() || out.back() != '/') out += '/';
  return true;
}

void sortLogs(LogTable& logTable) {
  auto later = [&](size_t p, size_t q) {
    return logTable.fileDate[p] > logTable.fileDate[q] ||
           (logTable.fileDate[p] == logTable.fileDate[q] && logTable.fileTime[p] > logTable.fileTime[q]);
  };
  // Quadratic, but the order of tied logs is the one the old system gave;
  // four years of daily logs take a few milliseconds.
  size_t count = size_t(logTable.count);
  for (size_t p = 0; p < count; ++p) {
    for (size_t q = count - 1; q > p; --q) {
      if (!later(p, q)) continue;
      std::swap(logTable.nameIndex[p], logTable.nameIndex[q]);
      std::swap(logTable.fileDate[p], logTable.fileDate[q]);
      std::swap(logTable.fileTime[p], logTable.fileTime[q]);
    }
  }
}

int isExcludedName(const char* path) {
  static constexpr char kEndings[][4] = {"BAT", "COM", "EXE", "OBJ", "BIN", "SYS", "LZH", "ARC",
                                          "BDF", "MAG", "MKI", "PIC", "RGB", "TMP", "TEL", "CFG"};
  size_t len = std::strlen(path);
  if (len < 3) return 0;
  const char* end = path + len - 3;
  for (const char* ending : kEndings)
    if (std::memcmp(end, ending, 3) == 0) return 1;
  if (end[0] == 'O' && end[1] == 'V') return 1;
  if (end[1] == 'R' && end[2] == 'C') return 1;
  return 0;
}

int countLogsToCut(Run& run, const std::string& directory) {
  int toCut = 0;
  for (const std::string& name : run.logs.names) {
    // A stopped run's records count as cut here; its mark is only taken
    // once the run is sure to cut.
    LogAction action = planLog(run.ledger, Ledger{}, directory + name, run.modes.again, run.modes.only).action;
    if (action != LogAction::CutBefore && action != LogAction::NotALog) ++toCut;
  }
  return toCut;
}

void tellWaitingForRun(const std::string& directory, long pid) {
  if (pid > 0)
    errorLine("another run (process %ld) is cutting in %s; waiting for it to end", pid, directory.c_str());
  else
    errorLine("another run is cutting in %s; waiting for it to end", directory.c_str());
}

namespace {
// From here to the end of the run no other run cuts in this directory, so
// that the pieces of two runs never interleave.
// False when the lock file is a symbolic link: the run must not start.
bool lockRun(const std::string& startDirectory) {
  int error = lockStartDirectory(startDirectory, tellWaitingForRun);
  if (error == ELOOP) return false;
  // A start directory that cannot be written fails the run at its first
  // write, with its own message.
  if (error != 0 && error != EROFS && error != EACCES)
    errorLine("cannot lock %s/%s: %s; another run here at the same time would mix its pieces with these",
              startDirectory.c_str(), kRunLockName, std::strerror(error));
  return true;
}

// Where the logs that `pattern` finds lie: its directory part, after `base`
// unless it is absolute.
std::string searchedDirectory(const std::string& base, const std::string& pattern) {
  std::string dir = directoryPart(pattern.c_str());
  return !dir.empty() && dir[0] == '/' ? dir : base + dir;
}

// The run's own books are never followed through a link: another user may
// have planted it in a shared start directory.
Failure linkedBookFailure(const std::string& startDirectory, const char* name) {
  return failureOf(kExitCannotOpenLog,
                   "%s/%s is a symbolic link; it is not followed, and nothing is cut until it is removed",
                   startDirectory.c_str(), name);
}
// A journal left by a run that was stopped: its files are put back before
// anything is cut, so that the log is cut again as if for the first time.
// Non-zero when they could not all be: cutting then would double them.
int undoStoppedRun(Run& run) {
  Journal& journal = run.store.journal;
  placeJournal(journal, run.store.startDirectory(), kLedgerName);
  Undone undone = undoStoppedRun(journal);
  if (!undone.found) return 0;
  run.store.forgetCaches();
  if (undone.failures > 0) {
    errorLine("%s: a stopped run could not be undone; nothing is cut until it can be", journal.path.c_str());
    return 2;
  }
  if (undone.recorded)
    errorLine("%s: the stopped run had recorded its last log; its removals were finished", journal.path.c_str());
  else
    errorLine("%s: a stopped run was undone; %d file(s) put back as they were before it", journal.path.c_str(),
              undone.filesPutBack);
  return 0;
}
}  // namespace

int cutLogs(Run& run, const char* pattern) {
  RunOptions& runOptions = run.options;
  LogTable& logTable = run.logs;
  // A run that waits for another searches after it, so that it sees the
  // logs the other left and the ledger it wrote.
  const std::string& startDirectory = run.store.startDirectory();
  if (!run.modes.dryRun) {
    if (!lockRun(startDirectory)) return quit(run.store, linkedBookFailure(startDirectory, kRunLockName));
    if (int code = undoStoppedRun(run); code != 0) return quit(run.store, code);
  }
  if (runOptions.talkRoom) {
    const char* handle = os::environment("HANDLE");
    std::snprintf(runOptions.handlePrefix, sizeof runOptions.handlePrefix, "(%s", handle ? handle : "");
    runOptions.handleLength = int16_t(jstrlen(runOptions.handlePrefix) - 1);
  } else {
    runOptions.handlePrefix[0] = '\0';
  }

  // Each log's path: the directory the search looked in, then its name.
  std::string searched = pattern;
  std::string base = startDirectory;
  if (base.empty() || base.back() != '/') base += '/';
  if (collectLogs(run.store, logTable, run.boards, pattern) != 0) {
    int ownFiles = logTable.ownFiles;
    std::string logDir;
    bool found = logDirectory(logDir);
    if (found) {
      searched = logDir + pattern;
      found = collectLogs(run.store, logTable, run.boards, searched.c_str()) == 0;
    }
    if (!found) {
      tellNoLog(pattern, startDirectory, os::environment("LOG"), ownFiles);
      // Nothing left to cut: a stopped run of this command is done too. A
      // dry run says what the searches passed over.
      if (!run.modes.dryRun) {
        clearRunMark(startDirectory, run.commandHash);
      } else {
        showOwnFiles(run, pattern, searchedDirectory(base, pattern));
        if (searched != pattern) showOwnFiles(run, searched, searchedDirectory("", searched));
      }
      return quit(run.store, kExitNoLogFile);
    }
    base.clear();
  }
  base = searchedDirectory(base, searched);

  Ledger& ledger = run.ledger;
  if (!loadLedger(ledger, startDirectory)) return quit(run.store, linkedBookFailure(startDirectory, kLedgerName));
  if (!run.modes.all && logTable.count > LogTable::kCapacity) {
    // The limit is on what one run cuts: logs the ledger passes over cost
    // it nothing.
    int toCut = countLogsToCut(run, base);
    if (toCut > LogTable::kCapacity)
      return quit(run.store, failureOf(kExitNoLogFile,
                                       "%d logs match %s and %d of them are to be cut; at most %d are cut in one run "
                                       "unless --all is given",
                                       logTable.count, searched.c_str(), toCut, LogTable::kCapacity));
  }
  applyNameDates(logTable, run.modes.dateFromName);
  screenPrintf("%d file(s) found\n", logTable.count);

  int count = logTable.count;
  if (count != 1) {
    screenPrint("Now Sorting...\n");
    sortLogs(logTable);
  }
  if (run.modes.dryRun) {
    showDryRun(run, searched, base);
    return quit(run.store, kExitFin);
  }
  // What a stopped run of this command recorded is this run's own.
  Ledger stoppedRun;
  size_t marked = takeRunMark(startDirectory, run.commandHash, ledger.entries.size());
  runOptions.pieceRun = marked;
  stoppedRun.entries.assign(ledger.entries.begin() + long(marked), ledger.entries.end());
  ledger.entries.resize(marked);
  RunSummary summary;
  BoardsMet boardsMet{};
  int passedAsCut = 0;
  int keptUncut = 0;
  for (int slot = 0; slot < count; ++slot) {
    const char* name = logTable.names[size_t(logTable.nameIndex[size_t(slot)])].c_str();
    std::string path = base + name;
    LogPlan plan = planLog(ledger, stoppedRun, path, run.modes.again, run.modes.only);
    if (plan.action == LogAction::CutBefore || plan.action == LogAction::NotALog) ++summary.logsPassedOver;
    if (plan.action == LogAction::NotALog) continue;
    if (plan.byStoppedRun) {
      screenPrintf("Already cut on %s, by this command's run that was stopped: %s\n", plan.entry->cutAt.c_str(),
                   path.c_str());
      ++passedAsCut;
      continue;
    }
    if (plan.action == LogAction::CutBefore) {
      screenPrintf("Already cut on %s: %s (--again cuts it again)\n", plan.entry->cutAt.c_str(), path.c_str());
      ++passedAsCut;
      continue;
    }
    LogEntry entry{path.c_str(), logTable.fileDate[size_t(slot)], logTable.fileTime[size_t(slot)]};
    // -d removes a log with its last cut, and only once it is cut for every
    // kind: what --only left out of it is still to come.
    bool deleteWanted = runOptions.deleteLog;
    bool cutForAll = (plan.cutBefore | run.modes.only) == kAllCutKinds;
    if (deleteWanted && !cutForAll) ++keptUncut;
    PassResult result;
    for (size_t cut = 0; cut <= plan.more.size(); ++cut) {
      runOptions.deleteLog = int16_t(deleteWanted && cutForAll && cut == plan.more.size());
      result = cutPlannedLog(run, entry, cut == 0 ? plan : laterCut(plan, plan.more[cut - 1]));
      runOptions.deleteLog = int16_t(deleteWanted);
      if (result.outcome == PassOutcome::Failed) return quit(run.store, result.failure);
      summary.pieces += result.counts;
      addBoardsMet(boardsMet, result.boardsMet);
    }
    if (result.outcome == PassOutcome::Deleted) ++summary.logsDeleted;
    // Only a log that is gone is reported deleted.
    if (result.outcome == PassOutcome::Deleted && count == 1) screenPrintf("Delete:%s\n", name);
  }
  screenPrintf("\nCutted %d file(s)\n", count - passedAsCut);
  if (keptUncut > 0)
    errorLine("%d log(s) kept in spite of -d: they are not cut for every kind yet (--only %s)", keptUncut,
              cutKindNames(run.modes.only).c_str());
  if (boardsMet.met > 0 && boardsMet.kept == 0) reportNoBoardKept(run.boards, boardsMet);
  if (run.modes.summary) printSummary(summary);
  // The mark goes last, once every file is closed: the run is then done.
  int code = quit(run.store, kExitFin);
  if (code == kExitFin) clearRunMark(startDirectory, run.commandHash);
  return code;
}
