#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "text/cpu_paths.h"
#include "text/line_finder.h"
#include "platform/log_filter.h"
#include "platform/names.h"
#include "platform/os_calls.h"
#include "platform/write_cache.h"

namespace {
constexpr int kMaxOpen = 16;
TextFile* openFiles[kMaxOpen];
// Slots from here on are free: two or three files are open at a time, and
// every piece looks through them more than once.
int used = 0;

void track(TextFile* f) {
  for (int i = 0; i < kMaxOpen; ++i)
    if (!openFiles[i]) {
      openFiles[i] = f;
      if (i >= used) used = i + 1;
      return;
    }
}

void untrack(TextFile* f) {
  for (int i = 0; i < used; ++i)
    if (openFiles[i] == f) openFiles[i] = nullptr;
  while (used > 0 && !openFiles[used - 1]) --used;
}

bool flush(TextFile& f) {
  if (f.writing) return writeKept(f);
  f.fill = 0;
  return true;
}

// What this process still holds of a file must be on the disk before the
// file is read.
void flushWritersOf(dev_t device, ino_t inode) {
  flushKeptFile(device, inode);
  for (int i = 0; i < used; ++i) {
    TextFile* f = openFiles[i];
    if (f && f->writing && f->device == device && f->inode == inode && f->fill > 0) flush(*f);
  }
}

// Kept descriptors give way when the process may open no more.
int openFile(const char* path, int flags) {
  int fd = os::open(path, flags, 0666);
  if (fd < 0 && errno == EMFILE) {
    releaseKeptFiles();
    fd = os::open(path, flags, 0666);
  }
  return fd;
}

// Listed directories tell at once whether the name exists; a name made
// behind their back is still tried as written.
bool openReading(TextFile& f, const char* path) {
  std::string resolved = resolvePath(path);
  int fd = resolved.empty() ? -1 : openFile(resolved.c_str(), O_RDONLY);
  if (fd < 0 || !identifyOpened(fd, f.device, f.inode)) return false;
  f.fd = fd;
  f.path = std::move(resolved);
  return true;
}

// Through the kept descriptor of the file, or one that will be kept; a
// file that cannot be opened for writing is read as any other.
bool openReadingShared(TextFile& f, const char* path) {
  std::string resolved = resolvePath(path);
  if (resolved.empty()) {
    errno = ENOENT;
    return false;
  }
  int slot = -1;
  int fd = borrowKept(resolved, f.device, f.inode, slot);
  if (fd < 0) {
    fd = openFile(resolved.c_str(), O_RDWR | O_APPEND);
    if (fd < 0) return (errno == EACCES || errno == EROFS || errno == EPERM) && openReading(f, path);
    if (!identifyOpened(fd, f.device, f.inode)) return false;
    f.keepAfter = true;
  }
  f.fd = fd;
  f.borrowed = slot;
  f.readAt = 0;
  f.path = std::move(resolved);
  return true;
}

bool openAppending(TextFile& f, const char* path) {
  if (openKeptAsked(f, path)) return true;
  bool existed = false;
  // Reused: a note file is opened for every note.
  static std::string resolved;
  resolvePathInto(path, resolved, &existed);
  if (resolved.empty()) {
    errno = ENOENT;
    return false;
  }
  if (!openKept(f, resolved, existed)) return false;
  rememberAsked(f, path);
  return true;
}

enum class Opening { Read, ReadThenAppend, Append };

bool openWith(TextFile& f, const char* path, Opening how) {
  if (isOpen(f)) closeFile(f);
  f.fill = 0;
  f.borrowed = -1;
  f.keepAfter = false;
  f.readAt = -1;
  f.heldRead = -1;
  bool writing = how == Opening::Append;
  bool opened = how == Opening::Append ? openAppending(f, path)
                : how == Opening::Read ? openReading(f, path)
                                       : openReadingShared(f, path);
  if (!opened) return false;
  // A writer shares what the cache holds of the file, which stays first; a
  // reader must find it on the disk, and so must what files open for
  // writing hold of it, except what the cache holds of a file read through
  // its kept descriptor: that is read from memory after the disk's bytes.
  bool writers = false;
  for (int i = 0; i < used; ++i) {
    TextFile* other = openFiles[i];
    if (!other || !other->writing || other->fill == 0) continue;
    if (writing && other->slot == f.slot) flush(*other);
    if (other->device == f.device && other->inode == f.inode) writers = true;
  }
  if (!writing) {
    if (f.borrowed >= 0 && !writers)
      f.heldRead = 0;
    else
      flushWritersOf(f.device, f.inode);
  }
  f.writing = writing;
  f.atEnd = false;
  f.endMark = false;
  f.textAfterMark = false;
  f.failed = false;
  f.error = 0;
  f.start = 0;
  track(&f);
  return true;
}

// What may follow a final Ctrl-Z without holding any text.
bool onlyPadding(const char* p, const char* end) {
  for (; p < end; ++p)
    if (*p != 0x1a && *p != '\r' && *p != '\n' && *p != '\0') return false;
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
  size_t room = sizeof f.buffer - f.fill;
  size_t want = room < f.readSize ? room : f.readSize;
  char* into = f.buffer + f.fill;
  ssize_t n;
  if (f.filter) {
    n = readThroughFilter(*f.filter, f.fd, into, want);
  } else if (f.readAt < 0) {
    n = os::read(f.fd, into, want);
  } else {
    // What is on the disk, then what the kept file still holds, if it is
    // read from memory.
    n = f.heldRead > 0 ? 0 : os::pread(f.fd, into, want, f.readAt);
    if (n > 0) {
      f.readAt += n;
    } else if (n == 0 && f.heldRead >= 0) {
      n = ssize_t(copyKeptHeld(f.borrowed, size_t(f.heldRead), into, want));
      f.heldRead += n;
    }
  }
  if (n <= 0) {
    if (n < 0) markFailed(f);
    f.atEnd = true;
    return false;
  }
  char* begin = f.buffer + f.fill;
  char* end = begin + n;
  // A log's filter has looked for a Ctrl-Z already.
  bool mayHoldMark = !f.filter || f.filter->markMayBeRead;
  if (char* eof = mayHoldMark ? static_cast<char*>(std::memchr(begin, 0x1a, size_t(n))) : nullptr) {
    end = eof;
    f.atEnd = true;
    f.endMark = true;
    f.textAfterMark = !onlyPadding(eof + 1, begin + n);
  }
  f.fill = size_t(end - f.buffer);
  return true;
}
}  // namespace

void markFailed(TextFile& f) {
  if (!f.failed) f.error = errno;
  f.failed = true;
}

bool isOpen(const TextFile& f) { return f.fd >= 0; }

bool openForRead(TextFile& f, const char* path, size_t readSize) {
  f.readSize = readSize > 0 ? readSize : 1;
  return openWith(f, path, Opening::Read);
}

bool openForReadThenAppend(TextFile& f, const char* path, size_t readSize) {
  f.readSize = readSize > 0 ? readSize : 1;
  return openWith(f, path, Opening::ReadThenAppend);
}

bool openForAppend(TextFile& f, const char* path) { return openWith(f, path, Opening::Append); }

namespace {
// Any line: long, cut by the size limit or the end of the block, or with a
// CR or NUL of its own.
[[gnu::noinline]] int readAnyLine(TextFile& f, char* line, int size) {
  if (!isOpen(f) || size < 2) return 0;
  size_t want = size_t(size - 1);
  size_t got = 0;
  // Text mode drops every CR before the limit counts the bytes, and so do
  // we every NUL: terminals padded with them, and one would end the line.
  while (got < want) {
    if (f.start == f.fill && !refill(f)) break;
    const char* from = f.buffer + f.start;
    size_t avail = f.fill - f.start;
    const char* window = from + (avail < want - got ? avail : want - got);
    const char* brk = findBreak(from, window, f.buffer + f.fill);
    size_t take = size_t(brk - from);
    std::memcpy(line + got, from, take);
    got += take;
    f.start += take;
    if (brk == window) continue;
    f.start += 1;
    if (*brk == '\0') continue;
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
}  // namespace

namespace {
// The line at `from`, whose first CR, LF or NUL among the 64 bytes there is
// the lowest bit of `hits`: shorter than 63 bytes, with one CR just before
// its LF, it is moved as 64 bytes without a call. -1 for any other line.
[[gnu::always_inline]] inline int takeShortLine(TextFile& f, char* line, const char* from, uint64_t hits) {
  int at = hits ? __builtin_ctzll(hits) : 64;
  if (at >= 63 || from[at] != '\r' || from[at + 1] != '\n') return -1;
  std::memcpy(line, from, 64);
  line[at] = '\n';
  line[at + 1] = '\0';
  f.start += size_t(at) + 2;
  return at + 1;
}

#if defined(__x86_64__)
// The same probe, 32 bytes at a time.
[[gnu::target("avx2")]] int readLineAvx2(TextFile& f, char* line, int size) {
  if (f.fill - f.start >= 64 && size >= 65) {
    const char* from = f.buffer + f.start;
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), nul = _mm256_setzero_si256();
    uint64_t hits = 0;
    for (int half = 0; half < 2; ++half) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32 * half));
      const __m256i hit = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v, cr)),
                                          _mm256_cmpeq_epi8(v, nul));
      hits |= uint64_t(uint32_t(_mm256_movemask_epi8(hit))) << (32 * half);
    }
    if (int n = takeShortLine(f, line, from, hits); n >= 0) return n;
  }
  return readAnyLine(f, line, size);
}
#endif
}  // namespace

int readLine(TextFile& f, char* line, int size) {
  // The common line is whole in the buffer: one 64-byte probe finds its
  // end. (A closed file has nothing in its buffer.)
#if defined(__x86_64__)
  if (cpuPath() >= CpuPath::Avx2) return readLineAvx2(f, line, size);
#endif
  if (f.fill - f.start >= 64 && size >= 65) {
    const char* from = f.buffer + f.start;
    if (int n = takeShortLine(f, line, from, breaksIn64(from)); n >= 0) return n;
  }
  return readAnyLine(f, line, size);
}

bool hasTextAfterEndMark(TextFile& f) {
  if (!f.endMark) return false;
  if (f.textAfterMark || !isOpen(f)) return true;
  char rest[4096];
  for (;;) {
    ssize_t n = f.readAt >= 0 ? os::pread(f.fd, rest, sizeof rest, f.readAt) : os::read(f.fd, rest, sizeof rest);
    if (n > 0 && f.readAt >= 0) f.readAt += n;
    if (n == 0) return false;
    if (n < 0 || !onlyPadding(rest, rest + n)) return f.textAfterMark = true;
  }
}

int readLineBeginningWith(TextFile& f, char* line, int size, const LineBeginnings& wanted) {
  for (;;) {
    // The lines passed over are shorter than any limit of 129 bytes or
    // more, so each is one line as readLine would read it.
    if (size >= 129) f.start = passOverLines(f.buffer, f.start, f.fill, wanted);
    int n = readLine(f, line, size);
    if (n == 0 || beginsAsOneOf(wanted, line, size_t(n))) return n;
  }
}

namespace {
// Puts `chunk` bytes into the buffer, and a CR LF after them for a line end.
bool place(TextFile& f, const char* text, size_t chunk, bool lineEnd) {
  for (;;) {
    // Keeping room for a CR LF pair lets a line end expand in place.
    if (sizeof f.buffer - f.fill < 3 && !flush(f)) return false;
    size_t room = sizeof f.buffer - f.fill - 2;
    if (chunk <= room) break;
    std::memcpy(f.buffer + f.fill, text, room);
    f.fill += room;
    text += room;
    chunk -= room;
  }
  std::memcpy(f.buffer + f.fill, text, chunk);
  f.fill += chunk;
  if (lineEnd) {
    f.buffer[f.fill++] = '\r';
    f.buffer[f.fill++] = '\n';
  }
  return true;
}
}  // namespace

bool writeText(TextFile& f, const char* text, size_t len) {
  if (!isOpen(f) || f.failed) return false;
  while (len > 0) {
    const char* nl = static_cast<const char*>(std::memchr(text, '\n', len));
    size_t chunk = nl ? size_t(nl - text) : len;
    if (!place(f, text, chunk, nl)) return false;
    size_t used = nl ? chunk + 1 : chunk;
    text += used;
    len -= used;
  }
  return true;
}

bool closeFile(TextFile& f) {
  if (!isOpen(f)) return true;
  bool ok = true;
  if (f.writing)
    ok = closeKept(f);
  else if (f.borrowed >= 0)
    returnKept(f.borrowed);
  else if (f.keepAfter)
    keepOpened(f.fd, f.path, f.device, f.inode);
  else
    os::close(f.fd);
  f.borrowed = -1;
  f.keepAfter = false;
  untrack(&f);
  f.fd = -1;
  f.start = f.fill = 0;
  return ok;
}

void flushAllFiles() {
  for (int i = 0; i < used; ++i)
    if (TextFile* f = openFiles[i]; f && f->writing) flush(*f);
  flushKeptFiles();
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
  releaseKeptFiles();
  if (TextFile* loss = keptLoss(); loss && ok) {
    ok = false;
    if (lost) *lost = loss;
  }
  clearKeptLoss();
  return ok;
}
