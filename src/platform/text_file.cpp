#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/names.h"
#include "platform/os_calls.h"

namespace {
constexpr int kMaxOpen = 16;
TextFile* openFiles[kMaxOpen];

void track(TextFile* f) {
  for (TextFile*& slot : openFiles)
    if (!slot) {
      slot = f;
      return;
    }
}

void untrack(TextFile* f) {
  for (TextFile*& slot : openFiles)
    if (slot == f) slot = nullptr;
}

void fail(TextFile& f) {
  if (!f.failed) f.error = errno;
  f.failed = true;
}

// Files closed after writing stay open here, so that the next piece for the
// same file needs no open: a log of thousands of pieces would otherwise
// open and close its capture files thousands of times. Their data has been
// written; only the descriptor waits. Parked files are closed at the end of
// each log, and whenever a file is removed or renamed, since a parked
// descriptor would follow the old file.
struct Parked {
  int fd = -1;
  int failureCode = 2;
  std::string key;   // the name as asked for, joined to the directory
  std::string path;  // as resolved
};
constexpr int kMaxParked = 256;
Parked parked[kMaxParked];
int nextEvict = 0;
TextFile parkedLoss;  // a parked file whose close failed, for closeAllFiles

void closeParked(Parked& p) {
  if (p.fd < 0) return;
  if (os::close(p.fd) != 0 && !parkedLoss.failed) {
    parkedLoss.failed = true;
    parkedLoss.error = errno;
    parkedLoss.path = p.path;
    parkedLoss.failureCode = p.failureCode;
  }
  p.fd = -1;
}

void park(TextFile& f) {
  for (Parked& p : parked) {
    if (p.fd >= 0) continue;
    p = {f.fd, f.failureCode, f.key, f.path};
    return;
  }
  Parked& victim = parked[nextEvict];
  nextEvict = (nextEvict + 1) % kMaxParked;
  closeParked(victim);
  victim = {f.fd, f.failureCode, f.key, f.path};
}

int unpark(const std::string& key, std::string& path) {
  for (Parked& p : parked) {
    if (p.fd < 0 || p.key != key) continue;
    int fd = p.fd;
    path = p.path;
    p.fd = -1;
    return fd;
  }
  return -1;
}

// Parked descriptors give way when the process may open no more.
int openFile(const char* path, int flags) {
  int fd = os::open(path, flags, 0666);
  if (fd < 0 && errno == EMFILE) {
    releaseParkedFiles();
    fd = os::open(path, flags, 0666);
  }
  return fd;
}

// The name usually exists as written: try it before listing a directory.
int openReading(const char* path, std::string& resolved) {
  resolved = joinCurrent(path);
  int fd = resolved.empty() ? -1 : openFile(resolved.c_str(), O_RDONLY);
  if (fd >= 0 || errno != ENOENT) return fd;
  std::string other = resolvePath(path);
  if (other == resolved) {
    errno = ENOENT;
    return -1;
  }
  resolved = other;
  return openFile(resolved.c_str(), O_RDONLY);
}

int openAppending(const char* path, const std::string& key, std::string& resolved, bool& reused) {
  int fd = unpark(key, resolved);
  reused = fd >= 0;
  if (reused) return fd;
  resolved = resolvePath(path);
  if (resolved.empty()) return -1;
  struct stat st;
  bool existed = lstat(resolved.c_str(), &st) == 0;
  fd = openFile(resolved.c_str(), O_WRONLY | O_APPEND | O_CREAT);
  if (fd >= 0 && !existed) noteCreated(resolved);
  return fd;
}

bool openWith(TextFile& f, const char* path, bool writing) {
  if (isOpen(f)) closeFile(f);
  std::string resolved;
  std::string key = writing ? joinCurrent(path) : std::string();
  bool reused = false;
  int fd = writing ? openAppending(path, key, resolved, reused) : openReading(path, resolved);
  if (fd < 0) return false;
  struct stat st;
  if (!reused && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    os::close(fd);
    errno = EISDIR;
    return false;
  }
  f.fd = fd;
  f.writing = writing;
  f.atEnd = false;
  f.failed = false;
  f.error = 0;
  f.key = std::move(key);
  f.path = std::move(resolved);
  f.start = f.fill = 0;
  track(&f);
  return true;
}

bool flush(TextFile& f) {
  size_t done = 0;
  while (done < f.fill) {
    ssize_t n = os::write(f.fd, f.buffer + done, f.fill - done);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      fail(f);
      f.fill = 0;
      return false;
    }
    done += size_t(n);
  }
  f.fill = 0;
  return true;
}

// A Ctrl-Z cuts the data here, once per block; CRs go as lines are read.
bool refill(TextFile& f) {
  if (f.atEnd) return false;
  if (f.start > 0) {
    std::memmove(f.buffer, f.buffer + f.start, f.fill - f.start);
    f.fill -= f.start;
    f.start = 0;
  }
  ssize_t n = os::read(f.fd, f.buffer + f.fill, sizeof f.buffer - f.fill);
  if (n <= 0) {
    if (n < 0) fail(f);
    f.atEnd = true;
    return false;
  }
  char* begin = f.buffer + f.fill;
  char* end = begin + n;
  if (char* eof = static_cast<char*>(std::memchr(begin, 0x1a, size_t(n)))) {
    end = eof;
    f.atEnd = true;
  }
  f.fill = size_t(end - f.buffer);
  return true;
}
}  // namespace

bool isOpen(const TextFile& f) { return f.fd >= 0; }

bool openForRead(TextFile& f, const char* path) { return openWith(f, path, false); }

bool openForAppend(TextFile& f, const char* path) { return openWith(f, path, true); }

// The first CR or LF in [p, end), or end. Log lines end in CR LF, so one
// scan finds both; sixteen bytes are compared at a time (GCC/Clang vectors,
// plain code on every target).
const char* findBreak(const char* p, const char* end) {
  typedef unsigned char Bytes __attribute__((vector_size(16)));
  for (; end - p >= 16; p += 16) {
    Bytes v;
    std::memcpy(&v, p, 16);
    Bytes hit = (v == '\n') | (v == '\r');
    uint64_t half[2];
    std::memcpy(half, &hit, 16);
    if ((half[0] | half[1]) == 0) continue;
    return half[0] ? p + __builtin_ctzll(half[0]) / 8 : p + 8 + __builtin_ctzll(half[1]) / 8;
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

int readLine(TextFile& f, char* line, int size) {
  if (!isOpen(f) || size < 2) return 0;
  size_t want = size_t(size - 1);
  size_t got = 0;
  // Text mode drops every CR before the limit counts the bytes.
  while (got < want) {
    if (f.start == f.fill && !refill(f)) break;
    const char* from = f.buffer + f.start;
    size_t avail = f.fill - f.start;
    const char* window = from + (avail < want - got ? avail : want - got);
    const char* brk = findBreak(from, window);
    size_t take = size_t(brk - from);
    std::memcpy(line + got, from, take);
    got += take;
    f.start += take;
    if (brk == window) continue;
    f.start += 1;
    if (*brk == '\n') {
      line[got++] = '\n';
      break;
    }
    // A CR: dropped. The LF after it, as nearly always, ends the line.
    if (f.start < f.fill && f.buffer[f.start] == '\n') {
      line[got++] = '\n';
      f.start += 1;
      break;
    }
  }
  line[got] = '\0';
  return int(got);
}

bool writeText(TextFile& f, const char* text, size_t len) {
  if (!isOpen(f) || f.failed) return false;
  while (len > 0) {
    // Keeping room for a CR LF pair lets a line end expand in place.
    if (sizeof f.buffer - f.fill < 3 && !flush(f)) return false;
    const char* nl = static_cast<const char*>(std::memchr(text, '\n', len));
    size_t chunk = nl ? size_t(nl - text) : len;
    size_t room = sizeof f.buffer - f.fill - 2;
    if (chunk > room) {
      std::memcpy(f.buffer + f.fill, text, room);
      f.fill += room;
      text += room;
      len -= room;
      continue;
    }
    std::memcpy(f.buffer + f.fill, text, chunk);
    f.fill += chunk;
    text += chunk;
    len -= chunk;
    if (nl) {
      f.buffer[f.fill++] = '\r';
      f.buffer[f.fill++] = '\n';
      ++text;
      --len;
    }
  }
  return true;
}

bool writeText(TextFile& f, const char* text) {
  return writeText(f, text, std::strlen(text));
}

bool closeFile(TextFile& f) {
  if (!isOpen(f)) return true;
  if (f.writing && f.fill > 0) flush(f);
  if (f.writing && !f.failed) {
    park(f);
  } else if (os::close(f.fd) != 0 && f.writing) {
    fail(f);
  }
  untrack(&f);
  f.fd = -1;
  f.start = f.fill = 0;
  return !(f.writing && f.failed);
}

void releaseParkedFiles() {
  for (Parked& p : parked) closeParked(p);
}

bool closeAllFiles(TextFile** lost) {
  bool ok = true;
  for (TextFile* f : openFiles) {
    if (!f) continue;
    if (!closeFile(*f) && ok) {
      ok = false;
      if (lost) *lost = f;
    }
  }
  releaseParkedFiles();
  if (parkedLoss.failed && ok) {
    ok = false;
    if (lost) *lost = &parkedLoss;
  }
  parkedLoss.failed = false;
  return ok;
}
