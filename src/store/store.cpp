// The store's own calls: the start directory, directories made and found
// usable, removing, renaming and looking at files by name, and keeping its
// parts in step when a file goes or another program ran.
#include "store/store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/os_calls.h"

Store::~Store() { kept.releaseKeptFiles(); }

bool Store::recordStart() { return os::workingDirectory(names.start); }

bool Store::usableDirectory(const char* path) {
  if (usableDirs.find(std::string_view(path)) != usableDirs.end()) return true;
  std::string resolved = names.resolve(path);
  if (resolved.empty() || os::enterable(resolved.c_str()) != 0) return false;
  usableDirs.emplace(path);
  return true;
}

bool Store::makeDirectory(const char* path) {
  std::string resolved = names.resolve(path);
  if (resolved.empty() || os::mkdir(resolved.c_str()) != 0) return false;
  names.noteCreated(resolved);
  return true;
}

std::string Store::shownPath(std::string_view resolved) const {
  if (resolved.empty() || resolved[0] == '/' || resolved.find('/') == std::string_view::npos)
    return std::string(resolved);
  std::string out = names.start;
  if (out.empty() || out.back() != '/') out += '/';
  return out.append(resolved);
}

void Store::releaseFile(const std::string& resolved) {
  heads.byPlace.erase(names.startRelative(resolved));
  struct stat st;
  if (os::lstat(resolved.c_str(), &st) == 0) kept.releaseKeptFile(st.st_dev, st.st_ino);
}

void Store::forgetCaches() {
  names.forgetListings();
  heads.byPlace.clear();
  nextBeside.clear();
}

bool Store::removeFile(const char* path) {
  std::string resolved = names.resolve(path);
  releaseFile(resolved);
  if (resolved.empty() || os::remove(resolved.c_str()) != 0) return false;
  names.noteRemoved(resolved);
  return true;
}

bool Store::fileExists(const char* path) {
  bool found = false;
  std::string resolved = names.resolve(path, &found);
  if (found) return true;
  // Asked for certain: a name made behind the listing's back must not be
  // replaced by a rename.
  struct stat st;
  return !resolved.empty() && os::lstat(resolved.c_str(), &st) == 0;
}

bool Store::renameFile(const char* from, const char* to) {
  if (fileExists(to)) {
    errno = EEXIST;
    return false;
  }
  std::string src = names.resolve(from);
  std::string dst = names.resolve(to);
  releaseFile(src);
  if (src.empty() || dst.empty() || os::rename(src.c_str(), dst.c_str()) != 0) return false;
  names.noteRemoved(src);
  names.noteCreated(dst);
  return true;
}

FileDigest Store::fileDigest(const char* path, std::string* bytes, size_t limit) {
  FileDigest digest;
  if (bytes) bytes->clear();
  std::string resolved = names.resolve(path);
  struct stat st;
  if (resolved.empty() || os::lstat(resolved.c_str(), &st) != 0) return digest;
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
  if (n < 0) return digest;
  digest.hash = hash;
  digest.state = FileDigest::Read;
  return digest;
}
