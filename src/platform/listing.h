// What a directory holds, for a reader that walks a tree of files: each
// entry with its kind and size. Entries come sorted by name, bytewise;
// "." and ".." are left out.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct DirEntry {
  enum Kind { File, Directory, Other } kind = Other;  ///< what it leads to
  bool link = false;   ///< a symbolic link itself (kind is its target's)
  std::string name;
  uint64_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
  time_t modified = 0;  ///< the last change of its bytes
};

/// False (errno set) when `path` cannot be listed or an entry of it
/// cannot be looked at.
bool listDirectory(const char* path, std::vector<DirEntry>& entries);

/// The entry `path` itself, links followed; false when it does not exist.
bool statEntry(const char* path, DirEntry& entry);

/// The absolute path of an existing `path`, links resolved; empty when it
/// does not exist.
std::string realPath(const char* path);
