// The Run: everything one run of the cutter owns, from the command line to
// its last log. The entry point makes one and hands it down; nothing of a
// run lives anywhere else, so that a process can make runs one after the
// other (the fuzz target) or side by side (tests).
#pragma once
#include "run/ledger.h"
#include "run/log_table.h"
#include "run/options.h"
#include "scan/board_selection.h"
#include "scan/pass_context.h"
#include "scan/run_options.h"
#include "store/log_filter.h"
#include "store/store.h"

struct Run {
  Store store;                ///< the files, as the run keeps them between uses
  RunOptions options;         ///< the letters of the command line, read by every pass
  RunModes modes;             ///< the long options, run control's own
  BoardSelectionList boards;  ///< the format file's boards; all when it names none
  LogTable logs;              ///< the logs found, in the order they are cut
  Ledger ledger;              ///< the logs cut before in the start directory
  PassStreams streams;        ///< lent to each pass
  LogFilter filter;           ///< what each log's bytes go through as they are read
  uint64_t commandHash = 0;   ///< names the command, so that a run again of a stopped one goes on
};

/// Runs the cutter for the command line `argv` in `run`, as the entry point
/// does: prints what a run prints and returns the exit code. Nothing is
/// left open.
int runCommandLine(Run& run, int argc, char** argv);
