// What a run does with each log it found, decided before the log's pass:
// cut it (converted from UTF-8 when it is, line by line when only some of
// it is), cut what it grew by since it was cut, or pass over it as cut
// before or as no log by its name. A log whose pass ended is then recorded
// in the ledger, with the kinds it was cut for: each kind of a log is cut
// from where that kind's last cut ended, so that --only and later runs
// never cut a piece twice.
#pragma once
#include <string>
#include <vector>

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

/// A further cut of a log, for kinds whose last cut ended elsewhere than
/// the first cut's (a log cut with --only that grew since).
struct KindCut {
  uint8_t kinds = 0;
  int grownFrom = -1;                   ///< the bytes cut before, in look.prefixes; -1: cut whole
  const LedgerEntry* entry = nullptr;  ///< grown: the record of the log it begins with
  LogText text = LogText::ShiftJis;    ///< of what is cut
};

struct LogPlan {
  LogAction action = LogAction::Cut;
  LogLook look;  ///< its size; its text and hashes when it was read
  /// CutBefore: its record; CutGrown: the record of the log it begins with;
  /// Cut: the last record of its path when the log changed inside or shrank
  /// since (null when it is new).
  const LedgerEntry* entry = nullptr;
  int grownFrom = -1;  ///< CutGrown: the bytes cut before, in look.prefixes
  uint8_t kinds = kAllCutKinds;  ///< what this cut writes
  std::vector<KindCut> more;     ///< cuts of other kinds after this one; mostly none
  uint8_t cutBefore = 0;         ///< the kinds the ledger has this very log cut for
  bool byStoppedRun = false;     ///< CutBefore: cut by a stopped run of this command
};

/// The plan for the log at `path`, to be cut for `wanted`. With `again` the
/// ledger is not asked. `stoppedRun` holds the records a stopped run of
/// this command wrote: the log one is of passes over, as cut by this
/// command; no other log sees them.
LogPlan planLog(const Ledger& ledger, const Ledger& stoppedRun, const std::string& path, bool again,
                uint8_t wanted = kAllCutKinds);

/// The plan of `plan`'s further cut `cut`.
LogPlan laterCut(const LogPlan& plan, const KindCut& cut);

/// Cuts a log planned for cutting, through the run's filter set for the
/// text it has, and records it in the run's ledger when its pass ended.
PassResult cutPlannedLog(Run& run, LogEntry entry, const LogPlan& plan);
