// The LogTable and the log run: find the logs a pattern names (in the start
// directory, else in $LOG), order them oldest first and cut each.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scan/board_selection.h"

struct Run;
struct Store;

struct LogTable {
  /// The logs one run cuts, without --all; the ones it passes over as cut
  /// before do not count.
  static constexpr int kCapacity = 256;
  std::vector<std::string> names;  ///< found names in order of discovery, no directory
  std::vector<int> nameIndex;
  std::vector<uint16_t> fileDate;  ///< DOS date word of the log
  std::vector<uint16_t> fileTime;  ///< DOS time word of the log
  int count = 0;
  int ownFiles = 0;  ///< matches passed over as the cutter's own files
};

/// Cuts every log `pattern` names and ends the run; the exit code (0, or 4).
int cutLogs(Run& run, const char* pattern);

/// The line on standard error while another run's lock on the start
/// `directory` is waited for; `pid` 0 when the system cannot tell it.
void tellWaitingForRun(const std::string& directory, long pid);

/// Fills `table` from the search, passing over the cutter's own files
/// (`boardList` names the run's format file); 0 when any log matched, -1
/// when none did.
int collectLogs(Store& store, LogTable& table, const BoardSelectionList& boardList, const char* pattern);

/// How many logs of the run's table, found in `directory`, its ledger
/// would not pass over.
int countLogsToCut(Run& run, const std::string& directory);

/// $LOG with a "/" added unless it ends in one; false when LOG is unset.
bool logDirectory(std::string& out);

/// Oldest first, by the exchange sort users' batch files have relied on.
void sortLogs(LogTable& table);

/// 1 when the last three bytes of `path` mark a file that is not a log.
int isExcludedName(const char* path);
