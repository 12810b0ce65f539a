// File names that are not case-sensitive, as users of the old system expect:
// Room12.log and room12.log are one file. Every open, make, rename and delete
// by name goes through resolvePath first.
#pragma once
#include <string>
#include <string_view>

/// `path` (absolute, or relative to the current directory) as the system
/// is to be given it: joined to the current directory unless that is the
/// start directory, where the process itself stays.
std::string joinCurrent(const char* path);

/// joinCurrent(path) with each component that does not exist as written
/// replaced by an existing entry of its directory that equals it by
/// sameNameFolded. Components with no such entry stay as written.
/// `found`, when given, tells whether the whole path exists. Below the start
/// directory this costs no system call once a directory has been listed.
std::string resolvePath(const char* path, bool* found = nullptr);
/// As resolvePath, into `out`, which the caller keeps: a plain name costs no
/// allocation once `out` has grown.
void resolvePathInto(const char* path, std::string& out, bool* found = nullptr);

/// A resolved path below the start directory relative to it, so that one
/// file has one such name whichever directory was current; other paths as
/// they are.
std::string startRelative(const std::string& resolved);
/// The same name, as a view into `resolved`.
std::string_view startRelativeView(const std::string& resolved);

/// startRelative(resolvePath(path)) into `place`, which the caller keeps:
/// a plain name costs no allocation once `place` has grown.
void resolvePlace(const char* path, std::string& place);

/// Keep the directory listings that resolvePath caches true after this
/// process created or removed `resolved` itself.
void noteCreated(const std::string& resolved);
void noteRemoved(const std::string& resolved);

/// Counts what may have changed how a name that exists resolves: removals
/// and renames by this process, and listings forgotten. (A name made by
/// this process cannot: it was resolved first.)
uint64_t namesRemoved();

/// Drop every cached listing: another program may have changed directories.
void forgetListings();

/// Equal when ASCII letters are folded, as MS-DOS folds names: the byte
/// after a Shift-JIS lead byte is part of its character and never folded.
bool sameNameFolded(const char* a, const char* b);
