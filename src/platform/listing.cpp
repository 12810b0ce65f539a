#include "platform/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {
void describe(const struct stat& st, DirEntry& entry) {
  entry.kind = S_ISREG(st.st_mode) ? DirEntry::File : S_ISDIR(st.st_mode) ? DirEntry::Directory : DirEntry::Other;
  entry.size = uint64_t(st.st_size);
  entry.device = st.st_dev;
  entry.inode = st.st_ino;
}
}  // namespace

bool listDirectory(const char* path, std::vector<DirEntry>& entries) {
  entries.clear();
  DIR* d = opendir(path);
  if (!d) return false;
  int fd = dirfd(d);
  errno = 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0'))) continue;
    DirEntry entry;
    entry.name = e->d_name;
    struct stat st;
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.link = S_ISLNK(st.st_mode);
      if (entry.link && fstatat(fd, e->d_name, &st, 0) != 0) st.st_mode = 0;  // a dangling link
      describe(st, entry);
    }
    entries.push_back(std::move(entry));
    errno = 0;
  }
  int err = errno;
  closedir(d);
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  errno = err;
  return err == 0;
}

bool statEntry(const char* path, DirEntry& entry) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  describe(st, entry);
  return true;
}

std::string realPath(const char* path) {
  char* resolved = ::realpath(path, nullptr);
  if (!resolved) return "";
  std::string p = resolved;
  free(resolved);
  return p;
}
