// The ends of a run. Every run ends through quit, which tells the user
// what ended it, closes every open file and gives the exit code for the
// entry point to end the process with.
#pragma once
#include "scan/failure.h"

struct Store;

/// Tells what `failure` says (its error lines on standard error, its
/// screen text), closes every open file, prints the screen line of its code
/// unless it has none, and returns the exit code. A run that was to end well ends with the code of
/// a file that lost data on closing.
int quit(Store& store, const Failure& failure);

/// quit of a run that ends with `code` and no message of its own.
int quit(Store& store, int code);

/// Closes every open file of `store`, writing what was held back of each. A
/// file that lost data is named on standard error, whatever else ends the
/// run; the result is the code its owner fails with, 0 when nothing was
/// lost.
int closeEveryFile(Store& store);

/// The seven lines of command syntax; what a run without arguments prints.
void printUsage();

/// The banner, printed first by every run.
void printBanner();
