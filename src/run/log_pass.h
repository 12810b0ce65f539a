// The log pass: reads one log line by line and hands each line that opens a
// piece to its capture, through one table of line tests, which also tells
// the reader which lines it may pass over unread.
#pragma once
#include <cstddef>

#include "run/run.h"
#include "scan/pass_context.h"

/// What became of a log's pass.
struct PassResult {
  PassOutcome outcome = PassOutcome::Cut;
  Failure failure;     ///< why the run ends, when outcome is Failed
  PieceCounts counts;  ///< what the pass cut, for --summary
  BoardsMet boardsMet; ///< the board headers it met, with a format file
};

/// Cuts the log of `entry` as the run asks. Every file it opened is closed
/// unless it failed; then run control ends the run, closing them.
PassResult cutLog(Run& run, const LogEntry& entry);

/// True when a line of `length` bytes that begins so may be taken by one of
/// the line tests, so that the pass must look at it.
bool mayTakeLine(const char* line, size_t length);
