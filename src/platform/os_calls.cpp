#include "platform/os_calls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/faults.h"

namespace os {
namespace {
bool injected(faults::Call call, int err = EIO) {
  if (!faults::shouldFail(call)) return false;
  errno = err;
  return true;
}

void watch(faults::Call call, const char* path) {
  if (faults::watchChange) faults::watchChange(call, path);
}
}  // namespace

int open(const char* path, int flags, mode_t mode) {
  if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) watch(faults::Open, path);
  if (injected(faults::Open)) return -1;
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t read(int fd, void* buf, size_t n) {
  if (injected(faults::Read)) return -1;
  ssize_t r;
  do r = ::read(fd, buf, n);
  while (r < 0 && errno == EINTR);
  return r;
}

ssize_t write(int fd, const void* buf, size_t n) {
  if (injected(faults::Write, ENOSPC)) return -1;
  ssize_t r;
  do r = ::write(fd, buf, n);
  while (r < 0 && errno == EINTR);
  return r;
}

int close(int fd) {
  int r = ::close(fd);
  if (injected(faults::Close)) return -1;
  return r;
}

int rename(const char* from, const char* to) {
  watch(faults::Rename, from);
  watch(faults::Rename, to);
  if (injected(faults::Rename)) return -1;
  return ::rename(from, to);
}

int remove(const char* path) {
  watch(faults::Remove, path);
  if (injected(faults::Remove)) return -1;
  return ::unlink(path);
}

int mkdir(const char* path) {
  watch(faults::Mkdir, path);
  if (injected(faults::Mkdir)) return -1;
  return ::mkdir(path, 0777);
}

int enterable(const char* path) {
  if (injected(faults::Chdir)) return -1;
  struct stat st;
  if (::stat(path, &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return -1;
  }
  return ::access(path, X_OK);
}
}  // namespace os
