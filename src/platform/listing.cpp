/*
 * Turns a directory into a sorted list of entries, and single paths into an entry or an absolute
 * name. Each entry is looked at with lstat, and a link a second time with stat, so that its kind
 * and size are those of its target.
 */
#include "platform/listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/os_calls.h"

namespace {
void describe(const struct stat& st, DirEntry& entry) {
  entry.kind = S_ISREG(st.st_mode) ? DirEntry::File : S_ISDIR(st.st_mode) ? DirEntry::Directory : DirEntry::Other;
  entry.size = uint64_t(st.st_size);
  entry.device = st.st_dev;
  entry.inode = st.st_ino;
  entry.modified = st.st_mtime;
}
}  // namespace

bool listDirectory(const char* path, std::vector<DirEntry>& entries) {
  entries.clear();
  os::Dir* d = os::openDir(path);
  if (!d) return false;
  std::string dir = path;
  if (dir.empty() || dir.back() != '/') dir += '/';
  // nextEntry gives null both at the end and on an error, and only errno tells them apart, so it
  // must be 0 each time the loop asks.
  errno = 0;
  while (const char* name = os::nextEntry(d)) {
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    DirEntry entry;
    entry.name = name;
    std::string whole = dir + name;
    struct stat st;
    if (os::lstat(whole.c_str(), &st) != 0) {
      if (errno != ENOENT) break;  // gone since it was listed is no failure
      errno = 0;
      continue;
    }
    entry.link = S_ISLNK(st.st_mode);
    // Mode 0 is neither file nor directory, so describe gives kind Other and the link stays in the
    // list.
    if (entry.link && os::stat(whole.c_str(), &st) != 0) st.st_mode = 0;  // a dangling link
    describe(st, entry);
    entries.push_back(std::move(entry));
    errno = 0;
  }
  // Kept here because closing and sorting may change errno. After a failure the entries read so
  // far are still handed back, sorted.
  int err = errno;
  os::closeDir(d);
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  errno = err;
  return err == 0;
}

bool statEntry(const char* path, DirEntry& entry) {
  struct stat st;
  if (os::stat(path, &st) != 0) return false;
  describe(st, entry);
  return true;
}

std::string realPath(const char* path) {
  std::string resolved;
  return os::realPath(path, resolved) ? resolved : std::string();
}
