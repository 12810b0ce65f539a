// What a run does with each log it found, decided before the log's pass:
// cut it (converted from UTF-8 when it is, line by line when only some of
// it is), or pass over it as cut before
// or as no log by its name. A log whose pass ended is then recorded in the
// ledger.
#pragma once
#include <string>

#include "store/log_look.h"
#include "run/ledger.h"
#include "run/log_pass.h"
#include "run/run.h"

enum class LogAction { Cut, CutBefore, NotALog };

struct LogPlan {
  LogAction action = LogAction::Cut;
  LogLook look;                        ///< its size; its text and hash when it was read
  const LedgerEntry* entry = nullptr;  ///< CutBefore: its record
};

/// The plan for the log at `path`. With `again` the ledger is not asked.
LogPlan planLog(const Ledger& ledger, const std::string& path, bool again);

/// Cuts a log planned for cutting, through the run's filter set for the
/// text it has, and records it in the run's ledger when its pass ended.
PassResult cutPlannedLog(Run& run, LogEntry entry, const LogPlan& plan);
