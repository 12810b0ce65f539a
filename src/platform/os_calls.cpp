// The system calls themselves, each behind its fault name, so that a test
// build can make any of them fail.
#include "platform/os_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/faults.h"

// Handed to spawn, so that the started program gets this process's environment.
extern char** environ;

namespace os {
namespace {
// Sets errno as the failed system call would have, so the caller sees no difference from a real
// failure.
bool injected(faults::Call call, int err = EIO) {
  if (!faults::shouldFail(call)) return false;
  errno = err;
  return true;
}

void watch(faults::Call call, const char* path) {
  if (faults::watchChange) faults::watchChange(call, path);
}

// Before every change to the disk: a test build may end here, as a kill -9
// would.
void changing() {
  if (faults::shouldDie()) ::kill(::getpid(), SIGKILL);
}
}  // namespace

int open(const char* path, int flags, mode_t mode, faults::Call as) {
  // Watched before the fault test, so watchChange also sees the opens that are then made to fail.
  // Opening an existing file to write is watched, but counts as a change only with O_CREAT or
  // O_TRUNC.
  if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) watch(faults::Open, path);
  if (flags & (O_CREAT | O_TRUNC)) changing();
  if (injected(as)) return -1;
  int fd;
  // O_CLOEXEC keeps the descriptor out of the programs that spawn starts. An open interrupted by a
  // signal is simply tried again, as in the other calls with such a loop.
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t read(int fd, void* buf, size_t n, faults::Call as) {
  if (injected(as)) return -1;
  ssize_t r;
  do r = ::read(fd, buf, n);
  while (r < 0 && errno == EINTR);
  return r;
}

// May write fewer than n bytes, as write(2) does; the caller must compare the count.
ssize_t write(int fd, const void* buf, size_t n, faults::Call as) {
  changing();
  if (injected(as, ENOSPC)) return -1;
  ssize_t r;
  do r = ::write(fd, buf, n);
  while (r < 0 && errno == EINTR);
  return r;
}

ssize_t pread(int fd, void* buf, size_t n, off_t offset, faults::Call as) {
  if (injected(as)) return -1;
  ssize_t r;
  do r = ::pread(fd, buf, n, offset);
  while (r < 0 && errno == EINTR);
  return r;
}

off_t seek(int fd, off_t offset) {
  // A seek has no fault name of its own and counts as a read.
  if (injected(faults::Read)) return -1;
  return ::lseek(fd, offset, SEEK_SET);
}

ssize_t writev(int fd, const struct iovec* parts, int count, faults::Call as) {
  changing();
  if (injected(as, ENOSPC)) return -1;
  ssize_t r;
  do r = ::writev(fd, parts, count);
  while (r < 0 && errno == EINTR);
  return r;
}

int close(int fd, faults::Call as) {
  // The descriptor is really closed before a fault is reported, so a test leaks none. There is no
  // retry on EINTR: Linux has released the number by then, and a second close could hit another
  // file.
  int r = ::close(fd);
  if (injected(as)) return -1;
  return r;
}

// Start and length stay 0, which covers the file to its end however far it grows. The lock belongs
// to the process, and closing any descriptor of the same file drops it. A shared lock needs a
// descriptor open for reading, an exclusive one for writing.
int lockWhole(int fd, bool wait, bool shared) {
  if (injected(faults::Lock, ENOLCK)) return -1;
  struct flock lock {};
  lock.l_type = shared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  int r;
  do r = ::fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock);
  while (r < 0 && errno == EINTR);
  // POSIX allows either error when another process holds the lock; callers need to test only
  // EAGAIN.
  if (r < 0 && errno == EACCES) errno = EAGAIN;
  return r;
}

// Asks whether such a lock could be placed, without placing it: 0 when it could, the holder's
// process id when not, -1 on failure. A lock of this same process does not conflict and gives 0.
long lockHolder(int fd, bool shared) {
  if (injected(faults::Lock, ENOLCK)) return -1;
  struct flock lock {};
  lock.l_type = shared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_GETLK, &lock) < 0) return -1;
  return lock.l_type == F_UNLCK ? 0 : long(lock.l_pid);
}

int rename(const char* from, const char* to, faults::Call as) {
  watch(faults::Rename, from);
  watch(faults::Rename, to);
  changing();
  if (injected(as)) return -1;
  // Replaces an existing `to` without a word, so a caller that must not lose it has to check
  // first.
  return ::rename(from, to);
}

int remove(const char* path, faults::Call as) {
  watch(faults::Remove, path);
  changing();
  if (injected(as)) return -1;
  // unlink takes no directories; those go through rmdir.
  return ::unlink(path);
}

int link(const char* existing, const char* made, faults::Call as) {
  watch(faults::Link, made);
  changing();
  if (injected(as)) return -1;
  // Fails with EEXIST when `made` exists, so unlike rename it cannot replace a file.
  return ::link(existing, made);
}

int truncate(const char* path, off_t size) {
  watch(faults::Truncate, path);
  changing();
  if (injected(faults::Truncate)) return -1;
  int r;
  do r = ::truncate(path, size);
  while (r < 0 && errno == EINTR);
  return r;
}

int truncateOpen(int fd, off_t size) {
  // Counted as a change but not shown to watchChange, as there is only a descriptor and no path.
  changing();
  if (injected(faults::Truncate)) return -1;
  int r;
  do r = ::ftruncate(fd, size);
  while (r != 0 && errno == EINTR);
  return r;
}

int mkdir(const char* path) {
  watch(faults::Mkdir, path);
  changing();
  if (injected(faults::Mkdir)) return -1;
  return ::mkdir(path, 0777);
}

int rmdir(const char* path) {
  watch(faults::Remove, path);
  // Shares the count of remove, so "remove:N" counts both kinds.
  if (injected(faults::Remove)) return -1;
  return ::rmdir(path);
}

// Tests whether the directory could be entered but does not enter it, since the process stays in
// the start directory. 0 when it could be.
int enterable(const char* path) {
  if (injected(faults::Chdir)) return -1;
  struct stat st;
  if (os::stat(path, &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return -1;
  }
  return ::access(path, X_OK);
}

int lstat(const char* path, struct stat* st) {
  if (injected(faults::Stat)) return -1;
  return ::lstat(path, st);
}

int stat(const char* path, struct stat* st, faults::Call as) {
  if (injected(as)) return -1;
  return ::stat(path, st);
}

int fstat(int fd, struct stat* st, faults::Call as) {
  if (injected(as)) return -1;
  return ::fstat(fd, st);
}

bool realPath(const char* path, std::string& out) {
  if (injected(faults::Stat)) return false;
  // With a null buffer realpath allocates the result, of any length, and it must be freed here.
  char* resolved = ::realpath(path, nullptr);
  if (!resolved) return false;
  out = resolved;
  std::free(resolved);
  return true;
}

Dir* openDir(const char* path) {
  if (injected(faults::Opendir)) return nullptr;
  return reinterpret_cast<Dir*>(::opendir(path));
}

// The name lies in the directory stream's own memory: copy it before the next call or closeDir.
// Null means the end or an error, which only errno, set to 0 beforehand, can tell apart.
const char* nextEntry(Dir* dir) {
  dirent* e = ::readdir(reinterpret_cast<DIR*>(dir));
  return e ? e->d_name : nullptr;
}

void closeDir(Dir* dir) { ::closedir(reinterpret_cast<DIR*>(dir)); }

bool workingDirectory(std::string& out) {
  if (injected(faults::Getcwd)) return false;
  char* buf = ::getcwd(nullptr, 0);
  if (!buf) return false;
  out = buf;
  std::free(buf);
  return true;
}

bool isTerminal(int fd) {
  if (injected(faults::Isatty, ENOTTY)) return false;
  return ::isatty(fd) == 1;
}

int ignoreBrokenPipe() {
  if (injected(faults::Signal, EINVAL)) return -1;
  // With the signal ignored, a write to a pipe nobody reads fails with EPIPE instead of ending the
  // process.
  return ::signal(SIGPIPE, SIG_IGN) == SIG_ERR ? -1 : 0;
}

int spawn(const char* const argv[]) {
  changing();
  if (injected(faults::Spawn, ENOENT)) return -1;
  // The other program gets the default SIGPIPE back, as from a shell.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // An ignored signal stays ignored in a started program, so SIGPIPE must be reset explicitly; the
  // set has no effect without the flag below.
  posix_spawnattr_setsigdefault(&attr, &pipe);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  // The program is searched for in PATH, and argv must end with a null pointer. The error comes
  // back as the result, not in errno, so it is copied there.
  int rc = ::posix_spawnp(&pid, argv[0], nullptr, &attr, const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  return pid;
}

int waitFor(int pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // This is the raw wait status, to be taken apart with WIFEXITED and its kin: on Linux an exit
  // code of 1 arrives as 256.
  return status;
}

// Ends at once, without running destructors or atexit handlers.
void exitProcess(int code) { std::_Exit(code); }
long processId() { return long(::getpid()); }

uid_t effectiveUser() { return ::geteuid(); }
// Signal 0 only asks. EPERM means that the process exists but is another user's, so only ESRCH
// counts as gone. Zero and negative numbers would address process groups, hence the first test.
bool processExists(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH); }

const char* environment(const char* name) { return std::getenv(name); }

time_t now() { return ::time(nullptr); }

bool localTime(time_t when, struct tm& out) { return ::localtime_r(&when, &out) != nullptr; }
}  // namespace os
