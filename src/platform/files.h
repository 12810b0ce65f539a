// Removing and renaming files by name, names resolved without case.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

/// False when the file was not removed.
bool removeFile(const char* path);

/// False when it was not renamed. Never replaces an existing `to`.
bool renameFile(const char* from, const char* to);

/// True when an entry of that name (without case) exists.
bool fileExists(const char* path);

/// What a file holds, to tell whether another program changed it.
struct FileDigest {
  enum State { Missing, Unreadable, Read } state = Missing;
  uint64_t size = 0;
  uint64_t hash = 0;  ///< FNV-1a of the bytes
};
/// With `bytes`, the file's first `limit` bytes are kept there as well, from
/// the same read: bytes->size() < size tells that the file was longer.
FileDigest fileDigest(const char* path, std::string* bytes = nullptr, size_t limit = 0);
