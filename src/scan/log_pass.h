// The log pass: reads one log line by line and hands each line that opens a
// piece to its capture, through a fixed chain of line tests.
#pragma once
#include "scan/pass_context.h"

/// Cuts the log of `entry` as `options` ask, through `store`, and tells
/// what became of it; adds what it cut to `counts`. A log that cannot be
/// opened ends the run with code 2.
PassOutcome cutLog(Store& store, const RunOptions& options, const LogEntry& entry, PieceCounts* counts = nullptr);
