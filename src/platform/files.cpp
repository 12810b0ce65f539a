/*
 * Removes, renames, looks up and digests files, each name passing through resolvePath before a
 * system call sees it. Removing and renaming release the file first and note the change only once
 * the call has succeeded, so a failed call leaves no false note. The digest reads the file in
 * blocks and reports how far it got through its state.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/caches.h"
#include "platform/names.h"
#include "platform/os_calls.h"
#include "platform/text_file.h"

bool removeFile(const char* path) {
  std::string resolved = resolvePath(path);
  releaseFile(resolved);
  if (resolved.empty() || os::remove(resolved.c_str()) != 0) return false;
  noteRemoved(resolved);
  return true;
}

bool fileExists(const char* path) {
  bool found = false;
  std::string resolved = resolvePath(path, &found);
  if (found) return true;
  // Asked for certain: a name made behind the listing's back must not be
  // replaced by a rename.
  struct stat st;
  // lstat does not follow links, so a link that leads nowhere still counts as an entry.
  return !resolved.empty() && os::lstat(resolved.c_str(), &st) == 0;
}

bool renameFile(const char* from, const char* to) {
  if (fileExists(to)) {
    errno = EEXIST;
    return false;
  }
  std::string src = resolvePath(from);
  std::string dst = resolvePath(to);
  releaseFile(src);
  if (src.empty() || dst.empty() || os::rename(src.c_str(), dst.c_str()) != 0) return false;
  noteRemoved(src);
  noteCreated(dst);
  return true;
}

FileDigest fileDigest(const char* path, std::string* bytes, size_t limit) {
  FileDigest digest;
  if (bytes) bytes->clear();
  std::string resolved = resolvePath(path);
  struct stat st;
  if (resolved.empty() || os::lstat(resolved.c_str(), &st) != 0) return digest;
  // From here the entry is known to exist, so a failed open or read returns Unreadable, not
  // Missing.
  digest.state = FileDigest::Unreadable;
  int fd = os::open(resolved.c_str(), O_RDONLY);
  if (fd < 0) return digest;
  uint64_t hash = 14695981039346656037ull;
  char buf[16384];
  ssize_t n;
  while ((n = os::read(fd, buf, sizeof buf)) > 0) {
    if (bytes && bytes->size() < limit) bytes->append(buf, std::min(size_t(n), limit - bytes->size()));
    digest.size += uint64_t(n);
    for (ssize_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
  }
  os::close(fd);
  // After a failed read the size and the kept bytes cover only what came before it, and the hash
  // stays 0.
  if (n < 0) return digest;
  digest.hash = hash;
  digest.state = FileDigest::Read;
  return digest;
}
