// The run's options: read from the command line before the first log is
// cut, then handed to every pass.
#pragma once
#include "scan/run_options.h"

/// What the long options ask of run control itself; no pass needs them.
struct RunModes {
  bool again = false;    ///< --again: cut logs the ledger knows as cut
  bool dryRun = false;   ///< --dry-run: say what a run would do, do nothing
  bool summary = false;  ///< --summary: a table of what was cut before "Fin."
};

/// Sets the mode of a long option ("--again"); false when `argument` is
/// none of them.
bool setLongOption(RunModes& modes, const char* argument);

/// Applies the letters of one option argument ("-dr"); the first byte, the
/// marker, is passed over. False at a wrong letter: the run ends with code 5.
bool setOptions(RunOptions& options, const char* argument);
