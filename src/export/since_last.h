// What is new since the last export: the logs the ledger recorded after
// it (their pieces carry those logs' dates in their stamps), note files
// that changed and room files that grew. Each export leaves what it saw in
// its site (kStateFile), for the next one to compare with.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "store/out_file.h"

struct Store;

inline constexpr char kStateFile[] = "export-state.js";

struct SinceLast {
  bool known = false;        ///< an earlier export left its state
  std::string lastCut;       ///< when the last log it knew of was cut, "YYYY-MM-DD HH:MM:SS"
  std::string lastCutNow;    ///< the same of the ledger now
  long ledgerRecords = 0;    ///< the ledger's records then, and now once read
  std::map<std::string, uint64_t> sizes;  ///< of note and room files then, by path from the start directory
  std::set<long long> newLogDates;        ///< StampTime keys of the logs cut since
};

/// Reads the state an earlier export left at `statePath` (a missing file is
/// no earlier export) and the ledger of the start directory, and fills
/// `newLogDates` with the dates of the logs recorded since. False (errno
/// set) when the state is there but cannot be read; `ledgerError` is the
/// errno of a ledger that is there but cannot be read, else 0.
bool readSinceLast(Store& store, const std::string& statePath, SinceLast& since, int& ledgerError);

/// True when the file at `path`, now `size` bytes, is new or changed since.
bool changedSince(const SinceLast& since, const std::string& path, uint64_t size);

/// Writes the state for the next export: the ledger's records of `since`,
/// and `sizes` as they are now. Nothing in it depends on the time of the
/// export, so that exporting an unchanged collection again gives the same
/// site.
void writeSinceState(OutFile& file, const SinceLast& since, const std::map<std::string, uint64_t>& sizes);
