// The LogTable and the log run: find the logs a pattern names (in the start
// directory, else in $LOG), order them oldest first and cut each.
#pragma once
#include <cstdint>
#include <string>

#include "scan/board_selection.h"

struct Run;
struct Store;

struct LogTable {
  static constexpr int kCapacity = 256;
  char names[kCapacity][256];  ///< found names in order of discovery, no directory
  int16_t nameIndex[kCapacity];
  uint16_t fileDate[kCapacity];  ///< DOS date word of the log
  uint16_t fileTime[kCapacity];  ///< DOS time word of the log
  int16_t count = 0;
  int matched = 0;  ///< logs the search found, also beyond kCapacity
};

/// Cuts every log `pattern` names and ends the run; the exit code (0, or 4).
int cutLogs(Run& run, const char* pattern);

/// The line on standard error while another run's lock on the start
/// `directory` is waited for; `pid` 0 when the system cannot tell it.
void tellWaitingForRun(const std::string& directory, long pid);

/// Fills `table` from the search, passing over the cutter's own files
/// (`boardList` names the run's format file); 0 when any log matched
/// (count 0 when more than the table holds did), -1 when none did.
int collectLogs(Store& store, LogTable& table, const BoardSelectionList& boardList, const char* pattern);

/// $LOG with a "/" added unless it ends in one; false when LOG is unset.
bool logDirectory(std::string& out);

/// Oldest first, by the exchange sort users' batch files have relied on.
void sortLogs(LogTable& table);

/// 1 when the last three bytes of `path` mark a file that is not a log.
int isExcludedName(const char* path);
