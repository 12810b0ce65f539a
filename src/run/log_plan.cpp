// Before each log's pass: whether to cut it, from where (a grown log from
// where its last cut ended) and through which filter; after it, what was
// converted and the ledger's record of what was cut.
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

// The record that the log's first bytes are, the longest, and which of its
// prefixes it is; null when none.
const LedgerEntry* grownRecord(const Ledger& ledger, const LogLook& look, int& prefix) {
  for (int i = int(look.prefixes.size()) - 1; i >= 0; --i)
    if (const LedgerEntry* e = findInLedger(ledger, look.prefixes[i].size, look.prefixes[i].hash)) {
      prefix = i;
      return e;
    }
  return nullptr;
}

// Whether the log still begins with the log that `record` is.
bool beginsWith(const LogLook& look, const LedgerEntry& record) {
  if (record.size == look.size) return look.hashed && look.hash == record.hash;
  for (const LogPrefix& p : look.prefixes)
    if (p.size == record.size) return p.hash == record.hash;
  return false;
}
}  // namespace

LogPlan planLog(const Ledger& ledger, const Ledger& stoppedRun, const std::string& path, bool again) {
  LogPlan plan;
  currentLogSize(path.c_str(), plan.look.size);
  if (isExcludedName(path.c_str())) {
    plan.action = LogAction::NotALog;
    return plan;
  }
  // Only a log of a size the ledger holds can be one it knows, and only one
  // larger than a size it holds can have grown from one.
  const LedgerEntry* own = lastRecordOf(stoppedRun, path);
  if (own && own->size != plan.look.size) own = nullptr;
  bool wantHash = own || (!again && ledgerHasSize(ledger, plan.look.size));
  std::vector<uint64_t> prefixSizes;
  if (!again) prefixSizes = ledgerSizesBelow(ledger, plan.look.size);
  uint64_t size = plan.look.size;
  if (int error = lookAtLog(path.c_str(), wantHash, plan.look, prefixSizes); error != 0) {
    // Cut as Shift-JIS: a log that cannot be read at all fails in its
    // pass, with its message.
    if (wantHash || !prefixSizes.empty())
      errorLine("cannot read %s to tell whether it was cut before: %s; it is cut", path.c_str(),
                std::strerror(error));
    plan.look = LogLook{};
    plan.look.size = size;
    return plan;
  }
  if (own && plan.look.hashed && own->hash == plan.look.hash) {
    plan.action = LogAction::CutBefore;
    plan.entry = own;
    plan.byStoppedRun = true;
    return plan;
  }
  if (again) return plan;
  if (plan.look.hashed) plan.entry = findInLedger(ledger, plan.look.size, plan.look.hash);
  if (plan.entry) {
    plan.action = LogAction::CutBefore;
    return plan;
  }
  // A log that no longer begins with what was cut of it last is cut whole.
  const LedgerEntry* last = lastRecordOf(ledger, path);
  if (last && !beginsWith(plan.look, *last)) {
    plan.entry = last;
    return plan;
  }
  plan.entry = grownRecord(ledger, plan.look, plan.grownFrom);
  if (plan.entry) {
    plan.action = LogAction::CutGrown;
    // What is cut is the new part, in the text it has (a UTF-8 session may
    // follow Shift-JIS ones); one that cannot be read fails in its pass.
    lookAtLogTextFrom(path.c_str(), plan.look.prefixes[size_t(plan.grownFrom)].size, plan.look.text);
  }
  return plan;
}

PassResult cutPlannedLog(Run& run, LogEntry entry, const LogPlan& plan) {
  LogFilter& filter = run.filter;
  if (!startLogFilter(filter, plan.look.text))
    errorLine("%s %s, but this system cannot convert UTF-8; it is cut as it stands", entry.path,
              plan.look.text == LogText::Utf8 ? "is UTF-8" : "holds UTF-8 lines among Shift-JIS ones");
  if (plan.action == LogAction::Cut && plan.entry)
    errorLine("%s is not the log cut under its name on %s, nor grown from it (a new log, or one changed inside): "
              "cut whole",
              entry.path, plan.entry->cutAt.c_str());
  if (plan.action == LogAction::CutGrown) {
    // The hash goes on from the bytes cut before, so that the record is of
    // the whole log.
    const LogPrefix& cut = plan.look.prefixes[size_t(plan.grownFrom)];
    filter.hash = cut.state;
    entry.from = cut.size;
  }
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
  if (!failed && filter.fromUtf8)
    errorLine("%s was UTF-8 and was cut as Shift-JIS; %ld character(s) without a Shift-JIS form became the geta mark",
              entry.path, filter.utf8.substituted);
  if (!failed && filter.byLine)
    errorLine("%s holds Shift-JIS and UTF-8 lines; it was cut line by line, %ld UTF-8 line(s) converted to "
              "Shift-JIS; %ld character(s) without a Shift-JIS form became the geta mark",
              entry.path, filter.utf8Lines, filter.utf8.substituted);
  if (!failed && plan.look.text == LogText::ShiftJis && filter.cannotConvert)
    errorLine("%s holds UTF-8 lines after Shift-JIS ones, but this system cannot convert UTF-8; it was cut as it stands",
              entry.path);
  stopLogFilter(filter);
  if (failed) {
    closeJournal(run.store.journal);
    return result;
  }
  // The ledger's record is the moment the cut holds: a run stopped before it
  // is undone by the next, one stopped after it only finishes the removals.
  recordCut(run.ledger, filter, entry, plan.look);
  endLogJournal(run.store.journal);
  return result;
}
