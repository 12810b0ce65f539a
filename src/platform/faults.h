// Fault injection for tests. In a build with SNIPWELL_FAULTS the variable
// SNIPWELL_FAULT="CALL:N[,CALL:N...]" makes the Nth call of CALL (open, read,
// write, close, rename, remove, mkdir, chdir, stat, opendir, getcwd, screen,
// isatty, signal, spawn) fail with EIO (ENOSPC for write and screen). The
// ledger's calls, the run lock's and the reads of a log before its pass
// count apart, as "ledger", "lock" and "look", whatever call they are, so
// that they shift no other count. Without SNIPWELL_FAULTS it is ignored, so
// the shipped program never reads it.
#pragma once

namespace faults {
enum Call {
  Open, Read, Write, Close, Rename, Remove, Mkdir, Chdir,
  Stat, Opendir, Getcwd, Screen, Isatty, Signal, Spawn, Ledger, Lock, Look, CallCount
};
/// True when this call of `call` is to fail; counts the call.
bool shouldFail(Call call);

/// Replaces the SNIPWELL_FAULT setting and starts the counts anew, for a
/// test that runs many cuts in one process (the fuzz target).
void setFaults(const char* spec);

/// How many calls of `call` were made to fail since the start.
long failedCount(Call call);

/// When set, sees every path the program is about to create, open for
/// writing, rename (both names) or remove, before the call is made.
extern void (*watchChange)(Call call, const char* path);
}  // namespace faults
