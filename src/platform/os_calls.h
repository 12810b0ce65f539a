// The operating system calls that change or read the disk, in one place so
// that a test build can make any of them fail on request (see faults.h).
#pragma once
#include <sys/types.h>

namespace os {
int open(const char* path, int flags, mode_t mode = 0);
ssize_t read(int fd, void* buf, size_t n);
ssize_t write(int fd, const void* buf, size_t n);
int close(int fd);
int rename(const char* from, const char* to);
int remove(const char* path);
int mkdir(const char* path);
/// 0 when `path` is a directory that can be entered. The process never
/// changes its own directory (see directory.h), but the fault name stays
/// "chdir".
int enterable(const char* path);
}  // namespace os
