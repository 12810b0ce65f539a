// Surviving a lost screen, and running another program.
#pragma once

/// A screen that goes away (a pager that quit, a closed terminal) must not
/// end a cut halfway with its files unflushed: its writes then just fail.
/// Called first by the entry point.
void surviveLostScreen();


/// Runs `argv[0]` found on PATH, without a shell, in the process's
/// directory, sharing standard output and error, and waits for it. Returns
/// its exit status, or -1 when it could not be started or did not exit
/// normally; `ran` tells whether it was started and waited for (then it may
/// have changed any file: the caller's files must be on the disk before).
int runProgram(const char* const argv[], bool& ran);
