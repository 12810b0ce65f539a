// Ending this process, and running another program.
#pragma once

/// A screen that goes away (a pager that quit, a closed terminal) must not
/// end a cut halfway with its files unflushed: its writes then just fail.
/// Called first by the entry point.
void surviveLostScreen();

/// Flushes the screen and ends the process with `code`. Files must have
/// been closed by the caller.
[[noreturn]] void endProcess(int code);

#ifdef SNIPWELL_FUZZ
/// The fuzz build runs many cuts in one process: endProcess throws this
/// instead of exiting, and the fuzz target catches it.
struct ProcessEnd {
  int code;
};
#endif

/// Runs `argv[0]` found on PATH, without a shell, in the process's
/// directory, sharing standard output and error, and waits for it. Returns
/// its exit status, or -1 when it could not be started or did not exit
/// normally; `ran` tells whether it was started and waited for (then it may
/// have changed any file: the caller's files must be on the disk before).
int runProgram(const char* const argv[], bool& ran);
