// What the program keeps of files between uses (directory listings,
// descriptors kept open for appending, what a capture remembers of a file's
// first lines) goes stale when this process removes or renames a file and
// when another program runs. This is where both are told.
#pragma once
#include <sys/types.h>

#include <string>

/// A cache kept above the platform asks to hear of both: `gone` before this
/// process removes or renames the file at `place` (its resolved path as
/// startRelative gives it), `forgetAll` after another program ran.
/// Registering the same pair again does nothing.
void watchFileChanges(void (*gone)(const std::string& place), void (*forgetAll)());

/// Before the file at `resolved` is removed or renamed: writes and closes
/// it if it is kept open, and tells the watchers.
void releaseFile(const std::string& resolved);

/// The one call after another program ran, which may have changed any file
/// or directory: forgets every listing and every watcher's cache. (Kept
/// descriptors stay: what they hold was written before the program ran,
/// and a file is released before this process removes or renames it.)
void forgetCaches();
