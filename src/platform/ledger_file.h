// The ledger's file in the start directory: read whole at the start of a
// run, appended to one record at a time. Its calls count apart for fault
// injection ("ledger").
#pragma once
#include <string>

/// The ledger's name; a dotfile, so that no log search finds it.
inline constexpr const char kLedgerName[] = ".snipwell-ledger";

/// Reads the file at `path` into `out`. 0, or the errno (ENOENT when it is
/// missing, ELOOP when it is a symbolic link: neither call follows one).
int readLedgerFile(const std::string& path, std::string& out);

/// Appends `record` in one write, creating the file when missing. 0, or the
/// errno (also when only part of it was written).
int appendToLedger(const std::string& path, const std::string& record);

/// The local time now, as "YYYY-MM-DD HH:MM:SS".
std::string localTimeNow();
