// Every operating system call the program makes, in one place, so that a
// test build can make any of them fail on request (see faults.h). Nothing
// outside this file's .cpp calls the system directly.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <ctime>
#include <string>

#include "platform/faults.h"

namespace os {
// `as` names the count a call belongs to when it is not its own (the
// ledger's and the lock's calls count apart).
int open(const char* path, int flags, mode_t mode = 0, faults::Call as = faults::Open);
ssize_t read(int fd, void* buf, size_t n, faults::Call as = faults::Read);
ssize_t write(int fd, const void* buf, size_t n, faults::Call as = faults::Write);
/// A read at `offset`, leaving the descriptor's own position; a "read".
ssize_t pread(int fd, void* buf, size_t n, off_t offset, faults::Call as = faults::Read);
/// Moves the descriptor's position to `offset` from the start (lseek); a
/// "read".
off_t seek(int fd, off_t offset);
/// One write of several parts; it counts as a "write".
ssize_t writev(int fd, const struct iovec* parts, int count, faults::Call as = faults::Write);
int close(int fd, faults::Call as = faults::Close);
/// A whole-file write lock (fcntl), or a read lock when `shared`: 0, or -1
/// with EAGAIN when another process holds one that stops it and `wait` is
/// false.
int lockWhole(int fd, bool wait, bool shared = false);
/// The process that holds a lock on `fd` that stops ours (of the kind
/// `shared` says), 0 when none, -1 on failure.
long lockHolder(int fd, bool shared = false);
/// `as`: a file set aside in place of its removal fails as a removal.
int rename(const char* from, const char* to, faults::Call as = faults::Rename);
int remove(const char* path, faults::Call as = faults::Remove);
/// A second name `made` for the file `existing` (a hard link; fault name
/// "link").
int link(const char* existing, const char* made, faults::Call as = faults::Link);
/// Cuts the file at `path` to `size` bytes (fault name "truncate").
int truncate(const char* path, off_t size);
/// As truncate, for an open descriptor (ftruncate; fault name "truncate").
int truncateOpen(int fd, off_t size);
int mkdir(const char* path);
/// Removes an empty directory; fails as remove does.
int rmdir(const char* path);
/// 0 when `path` is a directory that can be entered. The process never
/// changes its own directory (see directory.h), but the fault name stays
/// "chdir".
int enterable(const char* path);

/// lstat, stat and fstat share the fault name "stat".
int lstat(const char* path, struct stat* st);
int stat(const char* path, struct stat* st, faults::Call as = faults::Stat);
int fstat(int fd, struct stat* st, faults::Call as = faults::Stat);

/// The absolute path of an existing `path`, links resolved (fault name
/// "stat").
bool realPath(const char* path, std::string& out);

/// A directory listing: openDir (fault name "opendir"), then nextEntry
/// until it returns nullptr, then closeDir.
struct Dir;
Dir* openDir(const char* path);
const char* nextEntry(Dir* dir);
void closeDir(Dir* dir);

/// The process's own directory; false when the system cannot tell it
/// (fault name "getcwd").
bool workingDirectory(std::string& out);

/// Fault name "isatty": a failure reads as "not a terminal".
bool isTerminal(int fd);

/// Writes to a screen that went away fail instead of ending the process
/// (fault name "signal").
int ignoreBrokenPipe();

/// Starts `argv[0]` found on PATH with the default SIGPIPE (fault name
/// "spawn"); its pid, or -1.
int spawn(const char* const argv[]);
/// Waits for `pid`; its wait status, or -1.
int waitFor(int pid);

/// Ends the process at once, flushing nothing (_Exit); it cannot fail.
[[noreturn]] void exitProcess(int code);

/// This process's id; it cannot fail.
long processId();
/// The user this process acts as (its effective user id); it cannot fail.
uid_t effectiveUser();
/// False only when no process has the id `pid` (another user's counts).
bool processExists(long pid);
/// The value of the environment variable `name`, or nullptr when it is
/// unset; it cannot fail.
const char* environment(const char* name);
/// The time now, in seconds since the epoch; it cannot fail.
time_t now();
/// `when` in local time; false when it cannot be told.
bool localTime(time_t when, struct tm& out);
}  // namespace os
