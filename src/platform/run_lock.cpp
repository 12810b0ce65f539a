// The run lock: the kernel's advisory lock on a file in the start
// directory, waited for while another run holds it.
#include "platform/run_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/os_calls.h"

namespace {
// Open for the whole run: closing any descriptor of the file would drop
// the lock.
int lockFd = -1;
}  // namespace

void releaseStartDirectory() {
  if (lockFd >= 0) os::close(lockFd, faults::Lock);
  lockFd = -1;
}

int lockStartDirectory(const std::string& directory, void (*waiting)(const std::string& directory, long pid),
                       bool create) {
  releaseStartDirectory();  // a second cut in one process (tests)
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += kRunLockName;
  // A link there could make the run create or lock another user's file.
  lockFd = os::open(path.c_str(), O_RDWR | O_NOFOLLOW | (create ? O_CREAT : 0), 0666, faults::Lock);
  // Another user's lock file in a shared directory: a read lock still
  // waits for, and holds off, every run that can write the file.
  bool shared = false;
  if (lockFd < 0 && errno == EACCES) {
    lockFd = os::open(path.c_str(), O_RDONLY | O_NOFOLLOW, 0, faults::Lock);
    if (lockFd < 0) errno = EACCES;
    shared = true;
  }
  if (lockFd < 0) return errno;
  for (bool told = false;;) {
    if (os::lockWhole(lockFd, false, shared) == 0) return 0;
    if (errno != EAGAIN) break;
    // The holder may end between the two calls; then just try again.
    long holder = os::lockHolder(lockFd, shared);
    if (holder == 0) continue;
    if (!told) waiting(directory, holder < 0 ? 0 : holder);
    told = true;
    if (os::lockWhole(lockFd, true, shared) == 0) return 0;
    break;
  }
  int error = errno;
  os::close(lockFd, faults::Lock);
  lockFd = -1;
  return error;
}
