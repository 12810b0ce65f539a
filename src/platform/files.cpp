#include "platform/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/names.h"
#include "platform/os_calls.h"

bool removeFile(const char* path) {
  std::string resolved = resolvePath(path);
  if (resolved.empty() || os::remove(resolved.c_str()) != 0) return false;
  noteRemoved(resolved);
  return true;
}

bool fileExists(const char* path) {
  std::string resolved = resolvePath(path);
  struct stat st;
  return !resolved.empty() && lstat(resolved.c_str(), &st) == 0;
}

bool renameFile(const char* from, const char* to) {
  if (fileExists(to)) {
    errno = EEXIST;
    return false;
  }
  std::string src = resolvePath(from);
  std::string dst = resolvePath(to);
  if (src.empty() || dst.empty() || os::rename(src.c_str(), dst.c_str()) != 0) return false;
  noteRemoved(src);
  noteCreated(dst);
  return true;
}
