// The directory search: the files a log pattern names, with the DOS date and
// time of each. Only regular files are found; names that begin with "." are
// hidden. The last component of the pattern is matched with the DOS
// wildcards * and ?, ignoring ASCII case as MS-DOS does (never in the
// second byte of a double-byte character); "*.*" matches every name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_time.h"

struct Store;

/// Which file a name leads to, whatever the name: two names of one file
/// have one FileId.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

struct FoundFile {
  std::string name;  ///< without directory
  DosDateTime stamp;
  FileId id;
};

/// The FileId of what `path` leads to, names resolved without case and
/// links followed; false when it leads nowhere.
bool fileIdOf(Store& store, const char* path, FileId& id);

/// True when `name` matches the wildcard `pattern`.
bool matchesWildcard(const char* pattern, const char* name);

/// The directory part of `pattern`, up to and including its last "/";
/// empty when it has none.
std::string directoryPart(const char* pattern);

/// Fills `found` with the matches of `pattern` in ascending byte order of
/// their names, at most `limit` of them; returns how many matched in all.
int searchDirectory(Store& store, const char* pattern, std::vector<FoundFile>& found, int limit);
