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
int chdir(const char* path);
}  // namespace os
