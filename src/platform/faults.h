// Fault injection for tests. In a build with SNIPWELL_FAULTS the variable
// SNIPWELL_FAULT="CALL:N[,CALL:N...]" makes the Nth call of CALL (open, read,
// write, close, rename, remove, mkdir, chdir, stat, opendir, getcwd, screen,
// isatty, signal, spawn, truncate, link) fail with EIO (ENOSPC for write and
// screen). The ledger's calls, the run lock's, the reads of a log before its
// pass, the journal's and the run mark's calls, and the reads that tell a
// collection's note file from a log count apart, as "ledger", "lock",
// "look", "journal", "mark" and "own", and the piece index's as "index",
// whatever call they are, so that they shift no other count.
//
// "die:N" ends the process abruptly, as kill -9 would (SIGKILL, no cleanup),
// just before its Nth change to the disk: a write, rename, removal,
// directory made, truncation, link, file opened to create it, or program
// started, whatever count it belongs to. Without SNIPWELL_FAULTS it is all
// ignored, so the shipped program never reads it.
#pragma once

namespace faults {
enum Call {
  Open, Read, Write, Close, Rename, Remove, Mkdir, Chdir,
  Stat, Opendir, Getcwd, Screen, Isatty, Signal, Spawn, Ledger, Lock, Look, Journal, Truncate, Link, Mark, Own, Index, CallCount
};
/// True when this call of `call` is to fail; counts the call.
bool shouldFail(Call call);

/// True when the process is to end before this change to the disk ("die:N");
/// counts the change.
bool shouldDie();

/// Replaces the SNIPWELL_FAULT setting and starts the counts anew, for a
/// test that runs many cuts in one process (the fuzz target).
void setFaults(const char* spec);

/// How many changes to the disk were counted since the start (for die:N).
long changesSeen();

/// How many calls of `call` were made to fail since the start.
long failedCount(Call call);

/// When set, sees every path the program is about to create, open for
/// writing, rename (both names) or remove, before the call is made.
extern void (*watchChange)(Call call, const char* path);
}  // namespace faults
