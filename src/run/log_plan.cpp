// Before each log's pass: whether to cut it and through which filter; after
// it, the ledger's record of what was cut.
#include "run/log_plan.h"

#include <cstring>

#include "store/journal.h"
#include "store/log_filter.h"
#include "store/store.h"
#include "platform/screen.h"
#include "run/log_table.h"

namespace {
// Records a log whose pass ended, by the hash of the bytes the pass read. A
// log that changed while it was cut is not recorded: its new part was not
// cut.
void recordCut(Ledger& ledger, const LogFilter& filter, const LogEntry& entry, const LogLook& before) {
  uint64_t read = filter.hash.total;
  uint64_t now = 0;
  bool gone = !currentLogSize(entry.path, now);
  uint64_t hash = hashValue(filter.hash);
  if (read != before.size || (!gone && now != read)) {
    // The pass stops at a Ctrl-Z; the ledger knows a log by all its bytes,
    // which a log that -d removed no longer has.
    if (gone) return;
    LogLook whole;
    if (now != before.size || read > before.size || lookAtLog(entry.path, true, whole) != 0 ||
        whole.size != before.size) {
      errorLine("%s changed while it was cut; it is not recorded as cut", entry.path);
      return;
    }
    hash = whole.hash;
    read = whole.size;
  }
  recordInLedger(ledger, entry.path, entry.date, entry.time, read, hash);
}
}  // namespace

LogPlan planLog(const Ledger& ledger, const std::string& path, bool again) {
  LogPlan plan;
  currentLogSize(path.c_str(), plan.look.size);
  if (isExcludedName(path.c_str())) {
    plan.action = LogAction::NotALog;
  } else {
    // Only a log of a size the ledger holds can be one it knows.
    bool wantHash = !again && ledgerHasSize(ledger, plan.look.size);
    uint64_t size = plan.look.size;
    if (int error = lookAtLog(path.c_str(), wantHash, plan.look); error != 0) {
      // Cut as Shift-JIS: a log that cannot be read at all fails in its
      // pass, with its message.
      if (wantHash)
        errorLine("cannot read %s to tell whether it was cut before: %s; it is cut", path.c_str(),
                  std::strerror(error));
      plan.look = LogLook{};
      plan.look.size = size;
    }
    if (plan.look.hashed) plan.entry = findInLedger(ledger, plan.look.size, plan.look.hash);
    if (plan.entry) plan.action = LogAction::CutBefore;
  }
  return plan;
}

PassResult cutPlannedLog(Run& run, LogEntry entry, const LogPlan& plan) {
  LogFilter& filter = run.filter;
  if (plan.look.text == LogText::HalfUtf8)
    errorLine("%s is UTF-8 only in part; it is cut as Shift-JIS, unconverted", entry.path);
  if (!startLogFilter(filter, plan.look.text))
    errorLine("%s is UTF-8, but this system cannot convert it; it is cut as it stands", entry.path);
  entry.filter = &filter;
  // Every change of the pass is journaled first; a log whose pass fails
  // leaves its journal, so that the next run undoes it.
  beginLogJournal(run.store.journal);
  PassResult result = cutLog(run, entry);
  // A change refused because the journal could not be written (a note not
  // moved, a log not removed) fails the log as a lost write would.
  if (result.outcome != PassOutcome::Failed && run.store.journal.error != 0) {
    result.outcome = PassOutcome::Failed;
    result.failure = failureOf(2, "%s was cut, but not all of it could be recorded in %s", entry.path,
                               run.store.journal.path.c_str());
  }
  // A run that failed ends with its pass, and says nothing more of the log.
  bool failed = result.outcome == PassOutcome::Failed;
  if (filter.fromUtf8) {
    if (!failed)
      errorLine("%s was UTF-8 and was cut as Shift-JIS; %ld character(s) without a Shift-JIS form became the geta mark",
                entry.path, filter.utf8.substituted);
    closeUtf8ToShiftJis(filter.utf8);
  }
  if (failed) {
    closeJournal(run.store.journal);
    return result;
  }
  if (filter.utf8Found)
    errorLine("%s holds UTF-8 text after Shift-JIS text; it is cut as Shift-JIS, unconverted", entry.path);
  // The ledger's record is the moment the cut holds: a run stopped before it
  // is undone by the next, one stopped after it only finishes the removals.
  recordCut(run.ledger, filter, entry, plan.look);
  endLogJournal(run.store.journal);
  return result;
}
