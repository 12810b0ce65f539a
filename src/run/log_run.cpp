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
  int logs = 0;
  for (const FoundFile& file : found) {
    if (ownFileKind(store, boardList, directory, file) != OwnFile::None) continue;
    if (logs < LogTable::kCapacity) {
      std::snprintf(logTable.names[logs], sizeof logTable.names[logs], "%s", file.name.c_str());
      logTable.nameIndex[logs] = int16_t(logs);
      logTable.fileDate[logs] = file.stamp.date;
      logTable.fileTime[logs] = file.stamp.time;
    }
    ++logs;
  }
  if (logs == 0) return -1;
  logTable.matched = logs;
  // More logs than slots: the run must not cut some and silently skip the
  // rest, so it finds none.
  logTable.count = int16_t(logs > LogTable::kCapacity ? 0 : logs);
  return 0;
}

bool logDirectory(std::string& out) {
  const char* value = os::environment("LOG");
  if (!value) return false;
  out = value;
  if (out.empty() || out.back() != '/') out += '/';
  return true;
}

void sortLogs(LogTable& logTable) {
  auto later = [&](int p, int q) {
    return logTable.fileDate[p] > logTable.fileDate[q] ||
           (logTable.fileDate[p] == logTable.fileDate[q] && logTable.fileTime[p] > logTable.fileTime[q]);
  };
  int count = logTable.count;
  for (int p = 0; p < count; ++p) {
    for (int q = count - 1; q > p; --q) {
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

void tellWaitingForRun(const std::string& directory, long pid) {
  if (pid > 0)
    errorLine("another run (process %ld) is cutting in %s; waiting for it to end", pid, directory.c_str());
  else
    errorLine("another run is cutting in %s; waiting for it to end", directory.c_str());
}

namespace {
// From here to the end of the run no other run cuts in this directory, so
// that the pieces of two runs never interleave.
void lockRun(const std::string& startDirectory) {
  int error = lockStartDirectory(startDirectory, tellWaitingForRun);
  // A start directory that cannot be written fails the run at its first
  // write, with its own message.
  if (error != 0 && error != EROFS && error != EACCES)
    errorLine("cannot lock %s/%s: %s; another run here at the same time would mix its pieces with these",
              startDirectory.c_str(), kRunLockName, std::strerror(error));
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
    lockRun(startDirectory);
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
    std::string logDir;
    bool found = logDirectory(logDir) &&
                 (searched = logDir + pattern, collectLogs(run.store, logTable, run.boards, searched.c_str()) == 0);
    if (!found) {
      // Nothing left to cut: a stopped run of this command is done too.
      if (!run.modes.dryRun) clearRunMark(startDirectory, run.commandHash);
      return quit(run.store, kExitNoLogFile);
    }
    base.clear();
  }
  if (logTable.count == 0)
    return quit(run.store, failureOf(kExitNoLogFile, "%d logs match %s; at most %d are cut in one run", logTable.matched,
                            searched.c_str(), LogTable::kCapacity));
  screenPrintf("%d file(s) found\n", logTable.count);

  std::string dir = directoryPart(searched.c_str());
  if (!dir.empty() && dir[0] == '/') base.clear();
  base += dir;

  int count = logTable.count;
  if (count != 1) {
    screenPrint("Now Sorting...\n");
    sortLogs(logTable);
  }
  Ledger& ledger = run.ledger;
  loadLedger(ledger, startDirectory);
  if (run.modes.dryRun) {
    showDryRun(run, searched, base);
    return quit(run.store, kExitFin);
  }
  // What a stopped run of this command recorded is this run's own.
  Ledger stoppedRun;
  size_t marked = takeRunMark(startDirectory, run.commandHash, ledger.entries.size());
  stoppedRun.entries.assign(ledger.entries.begin() + long(marked), ledger.entries.end());
  ledger.entries.resize(marked);
  RunSummary summary;
  BoardsMet boardsMet{};
  int passedAsCut = 0;
  for (int slot = 0; slot < count; ++slot) {
    const char* name = logTable.names[logTable.nameIndex[slot]];
    std::string path = base + name;
    LogPlan plan = planLog(ledger, stoppedRun, path, run.modes.again);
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
    LogEntry entry{path.c_str(), logTable.fileDate[slot], logTable.fileTime[slot]};
    PassResult result = cutPlannedLog(run, entry, plan);
    if (result.outcome == PassOutcome::Failed) return quit(run.store, result.failure);
    summary.pieces += result.counts;
    addBoardsMet(boardsMet, result.boardsMet);
    if (result.outcome == PassOutcome::Deleted) ++summary.logsDeleted;
    // Only a log that is gone is reported deleted.
    if (result.outcome == PassOutcome::Deleted && count == 1) screenPrintf("Delete:%s\n", name);
  }
  screenPrintf("\nCutted %d file(s)\n", count - passedAsCut);
  if (boardsMet.met > 0 && boardsMet.kept == 0) reportNoBoardKept(run.boards, boardsMet);
  if (run.modes.summary) printSummary(summary);
  // The mark goes last, once every file is closed: the run is then done.
  int code = quit(run.store, kExitFin);
  if (code == kExitFin) clearRunMark(startDirectory, run.commandHash);
  return code;
}
