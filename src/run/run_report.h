// What a run tells beyond its progress lines: --dry-run before any cut,
// --summary after the last.
#pragma once
#include <string>

#include "run/ledger.h"
#include "scan/piece_counts.h"

struct Run;

struct RunSummary {
  PieceCounts pieces;
  int logsDeleted = 0;
  int logsPassedOver = 0;  ///< cut before, or no logs by their names
};

/// The table --summary prints before "Fin.".
void printSummary(const RunSummary& summary);

/// Says what a run would do with each log of the sorted LogTable, found by
/// `pattern` in `directory`, in the order it would, then names the
/// cutter's own files the pattern matched: nothing is written, deleted or
/// archived.
void showDryRun(Run& run, const std::string& pattern, const std::string& directory);

/// Names the cutter's own files, and another collection's, that `pattern`
/// matched in `directory`: the lines of a dry run, also of one that found
/// no log.
void showOwnFiles(Run& run, const std::string& pattern, const std::string& directory);
