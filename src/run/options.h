// The run's options: read from the command line before the first log is
// cut, then handed to every pass.
#pragma once
#include <span>
#include <string>

#include "scan/run_options.h"

/// What the long options ask of run control itself; no pass needs them.
struct RunModes {
  bool again = false;         ///< --again: cut logs the ledger knows as cut
  bool dryRun = false;        ///< --dry-run: say what a run would do, do nothing
  bool summary = false;       ///< --summary: a table of what was cut before "Fin."
  bool all = false;           ///< --all: no limit on the logs one run cuts
  bool dateFromName = false;  ///< --date-from-name: a log named for a day is dated that day
  bool utf8 = false;          ///< --utf8: the screen in UTF-8 also off a terminal
  uint8_t only = kAllCutKinds;  ///< --only KINDS: the kinds cut
};

/// One long option of the command line. The help's list, the "did you
/// mean" of a mistyped option and the shell completions all come from
/// longOptions(), so that an option added there is known everywhere.
struct LongOption {
  const char* name;      ///< "--dry-run"
  const char* argument;  ///< what follows it ("DIR": a directory; else a file), or null
  bool RunModes::*mode;  ///< the mode it sets, or null when another part answers it
  const char* what;      ///< a few words for a shell's completion menu
  const char* choices = nullptr;  ///< the words its first argument is one of, space-separated, or null
};

/// Every long option, in the order the help lists them.
std::span<const LongOption> longOptions();

/// Sets the mode of a long option ("--again"); false when `argument` is
/// none of the modes.
bool setLongOption(RunModes& modes, const char* argument);

/// The long option nearest to a mistyped `argument` ("--dryrun" gives
/// "--dry-run"), or empty when none is near enough to be meant.
std::string nearestLongOption(const char* argument);

/// Applies the letters of one option argument ("-dr"); the first byte, the
/// marker, is passed over. False at a wrong letter: the run ends with code 5.
bool setOptions(RunOptions& options, const char* argument);

/// The first letter of `argument` after its marker that is no option, or 0.
char wrongOptionLetter(const char* argument);
