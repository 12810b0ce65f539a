// What a run does with each log it found, decided before the log's pass:
// cut it (converted from UTF-8 when it is, line by line when only some of
// it is), cut what it grew by since it was cut, or pass over it as cut
// before or as no log by its name. A log whose pass ended is then recorded
// in the ledger.
#pragma once
#include <string>

#include "store/log_look.h"
#include "run/ledger.h"
#include "run/log_pass.h"
#include "run/run.h"

enum class LogAction {
  Cut,        ///< cut whole
  CutGrown,   ///< cut from where its last cut ended: it begins with a log cut before
  CutBefore,  ///< passed over: cut before as it is
  NotALog,
};

struct LogPlan {
  LogAction action = LogAction::Cut;
  LogLook look;  ///< its size; its text and hashes when it was read
  /// CutBefore: its record; CutGrown: the record of the log it begins with;
  /// Cut: the last record of its path when the log changed inside or shrank
  /// since (null when it is new).
  const LedgerEntry* entry = nullptr;
  int grownFrom = -1;  ///< CutGrown: the bytes cut before, in look.prefixes
  bool byStoppedRun = false;  ///< CutBefore: cut by a stopped run of this command
};

/// The plan for the log at `path`. With `again` the ledger is not asked.
/// `stoppedRun` holds the records a stopped run of this command wrote: the
/// log one is of passes over, as cut by this command; no other log sees
/// them.
LogPlan planLog(const Ledger& ledger, const Ledger& stoppedRun, const std::string& path, bool again);

/// Cuts a log planned for cutting, through the run's filter set for the
/// text it has, and records it in the run's ledger when its pass ended.
PassResult cutPlannedLog(Run& run, LogEntry entry, const LogPlan& plan);
