// File names that are not case-sensitive, as users of the old system expect:
// Room12.log and room12.log are one file. Every open, make, rename and delete
// by name goes through resolvePath first.
#pragma once
#include <string>

/// `path` (absolute, or relative to the current directory) as the system
/// is to be given it: joined to the current directory unless that is the
/// start directory, where the process itself stays.
std::string joinCurrent(const char* path);

/// joinCurrent(path) with each component that does not exist as written
/// replaced by an existing entry of its directory that equals it by
/// sameNameFolded. Components with no such entry stay as written.
std::string resolvePath(const char* path);

/// Keep the directory listings that resolvePath caches true after this
/// process created or removed `resolved` itself.
void noteCreated(const std::string& resolved);
void noteRemoved(const std::string& resolved);

/// Drop every cached listing: another program may have changed directories.
void forgetListings();

/// Equal when ASCII letters are folded, as MS-DOS folds names: the byte
/// after a Shift-JIS lead byte is part of its character and never folded.
bool sameNameFolded(const char* a, const char* b);
