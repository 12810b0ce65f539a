// What a run does with each log it found, decided before the log's pass:
// cut it (converted from UTF-8 when it is), or pass over it as cut before
// or as no log by its name. A log whose pass ended is then recorded in the
// ledger.
#pragma once
#include <string>

#include "store/log_look.h"
#include "run/ledger.h"
#include "scan/pass_context.h"

enum class LogAction { Cut, CutBefore, NotALog };

struct LogPlan {
  LogAction action = LogAction::Cut;
  LogLook look;                        ///< its size; its text and hash when it was read
  const LedgerEntry* entry = nullptr;  ///< CutBefore: its record
};

/// The plan for the log at `path`. With `again` the ledger is not asked.
LogPlan planLog(const Ledger& ledger, const std::string& path, bool again);

/// Cuts a log planned for cutting, through the filter its text needs, and
/// records it in the ledger when its pass ended; adds what it cut to
/// `counts`.
PassOutcome cutPlannedLog(Store& store, Ledger& ledger, const RunOptions& options, LogEntry entry, const LogPlan& plan,
                          PieceCounts& counts);
