// One run at a time in a start directory. The lock is the kernel's advisory
// lock on a file there, so a run that was killed leaves nothing behind that
// could block the next: only the file stays, and it is not the lock.
#pragma once
#include <string>

/// The lock file's name in the start directory; a dotfile, so that no log
/// search finds it.
inline constexpr const char kRunLockName[] = ".snipwell-lock";

/// Takes the lock of `directory`, held until the process ends. When another
/// process holds it, calls `waiting` with `directory` and that process's id
/// (0 when the system cannot tell) and waits. Returns 0, or the errno when the lock
/// file cannot be opened or locked (the run then goes on without it), ELOOP
/// when it is a symbolic link, which is never followed.
/// A lock file this user may only read is locked for reading: that keeps
/// this run apart from every run that can write the file (its owner's), not
/// from another run that can only read it.
/// Without `create` a missing lock file is not made (ENOENT): a reader of
/// the directory that must not write there waits only for a cut that made it.
int lockStartDirectory(const std::string& directory, void (*waiting)(const std::string& directory, long pid),
                       bool create = true);

/// Lets the next run in: at the end of the process, which a process that
/// runs the cutter many times (the fuzz target) reaches more than once.
void releaseStartDirectory();
