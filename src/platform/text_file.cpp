#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>
#include <unordered_map>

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

// Files closed after writing stay open here, with what is still to be
// written of them, so that the next piece for the same file costs neither
// an open nor a write: a log of thousands of pieces would otherwise open,
// write and close its capture files thousands of times. Their data goes to
// the disk when the log ends (closeAllFiles), before the file is read,
// removed or renamed, and before another program runs. A failure then is
// kept in parkedLoss and reported by closeAllFiles.
// Most pieces are a few hundred bytes; a larger rest is written at once.
constexpr size_t kParkedBytes = 1024;
constexpr int kMaxParked = 256;
struct Parked {
  int fd = -1;
  int failureCode = 2;
  dev_t device = 0;
  ino_t inode = 0;
  std::string key;   // the name as asked for, joined to the directory
  std::string path;  // as resolved
  size_t pendingBytes = 0;
};
using FileId = std::pair<dev_t, ino_t>;
Parked parked[kMaxParked];
char parkedData[kMaxParked][kParkedBytes];
// Found by name when a file is opened again, by file when it is read; one
// entry a file at most, so that its data cannot come out of order.
std::unordered_map<std::string, int> parkedByKey;
std::map<FileId, int> parkedByFile;
std::vector<int> freeSlots;
int nextEvict = 0;
TextFile parkedLoss;

bool writeAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = os::write(fd, data, len);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    len -= size_t(n);
  }
  return true;
}

void lose(const Parked& p) {
  if (parkedLoss.failed) return;
  parkedLoss.failed = true;
  parkedLoss.error = errno;
  parkedLoss.path = p.path;
  parkedLoss.failureCode = p.failureCode;
}

void flushParked(int slot) {
  Parked& p = parked[slot];
  if (p.pendingBytes > 0 && !writeAll(p.fd, parkedData[slot], p.pendingBytes)) lose(p);
  p.pendingBytes = 0;
}

// Takes the entry out of the indexes; its descriptor is the caller's.
void unlist(int slot) {
  Parked& p = parked[slot];
  parkedByKey.erase(p.key);
  parkedByFile.erase(FileId(p.device, p.inode));
  p.fd = -1;
  freeSlots.push_back(slot);
}

void closeParked(int slot) {
  Parked& p = parked[slot];
  if (p.fd < 0) return;
  flushParked(slot);
  if (os::close(p.fd) != 0) lose(p);
  unlist(slot);
}

int takeSlot() {
  static bool ready = false;
  if (!ready) {
    for (int slot = kMaxParked - 1; slot >= 0; --slot) freeSlots.push_back(slot);
    ready = true;
  }
  if (freeSlots.empty()) {
    closeParked(nextEvict);
    nextEvict = (nextEvict + 1) % kMaxParked;
  }
  int slot = freeSlots.back();
  freeSlots.pop_back();
  return slot;
}

void park(TextFile& f) {
  auto same = parkedByFile.find(FileId(f.device, f.inode));
  if (same != parkedByFile.end()) closeParked(same->second);
  int slot = takeSlot();
  Parked& p = parked[slot];
  p.fd = f.fd;
  p.failureCode = f.failureCode;
  p.device = f.device;
  p.inode = f.inode;
  p.key = f.key;
  p.path = f.path;
  std::memcpy(parkedData[slot], f.buffer, f.fill);
  p.pendingBytes = f.fill;
  parkedByKey[p.key] = slot;
  parkedByFile[FileId(p.device, p.inode)] = slot;
}

int unpark(const std::string& key, TextFile& f) {
  auto found = parkedByKey.find(key);
  if (found == parkedByKey.end()) return -1;
  int slot = found->second;
  Parked& p = parked[slot];
  f.path = p.path;
  f.device = p.device;
  f.inode = p.inode;
  std::memcpy(f.buffer, parkedData[slot], p.pendingBytes);
  f.fill = p.pendingBytes;
  int fd = p.fd;
  p.pendingBytes = 0;
  unlist(slot);
  return fd;
}

bool flush(TextFile& f);

// What this process still holds of a file must be on the disk before the
// file is read.
void flushWritersOf(dev_t device, ino_t inode) {
  auto same = parkedByFile.find(FileId(device, inode));
  if (same != parkedByFile.end()) flushParked(same->second);
  for (TextFile* f : openFiles)
    if (f && f->writing && f->device == device && f->inode == inode && f->fill > 0) flush(*f);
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

int openAppending(TextFile& f, const char* path, const std::string& key, std::string& resolved, bool& reused) {
  int fd = unpark(key, f);
  reused = fd >= 0;
  if (reused) {
    resolved = f.path;
    return fd;
  }
  resolved = resolvePath(path);
  if (resolved.empty()) return -1;
  struct stat st;
  bool existed = lstat(resolved.c_str(), &st) == 0;
  fd = openFile(resolved.c_str(), O_WRONLY | O_APPEND | O_CREAT);
  if (fd >= 0 && !existed) noteCreated(resolved);
  return fd;
}

// First lines of files read before (see readFirstLines), by name as asked for.
struct Head {
  dev_t device = 0;
  ino_t inode = 0;
  int count = 0;
  std::string lines[kHeadLines];  // a few hundred bytes a file, not 1 KiB
};
std::map<std::string, Head> heads;
int shortHeads = 0;  // heads of files with fewer than kHeadLines lines

// Appending can change the head of a file that is still short.
void forgetShortHeads() {
  if (shortHeads == 0) return;
  for (auto it = heads.begin(); it != heads.end();)
    it = it->second.count < kHeadLines ? heads.erase(it) : std::next(it);
  shortHeads = 0;
}

bool openWith(TextFile& f, const char* path, bool writing) {
  if (isOpen(f)) closeFile(f);
  if (writing) forgetShortHeads();
  std::string resolved;
  std::string key = writing ? joinCurrent(path) : std::string();
  bool reused = false;
  int fd = writing ? openAppending(f, path, key, resolved, reused) : openReading(path, resolved);
  if (fd < 0) return false;
  if (!reused) {
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      os::close(fd);
      errno = EISDIR;
      return false;
    }
    f.device = st.st_dev;
    f.inode = st.st_ino;
  }
  // Another name of the same file may hold data that must come first.
  flushWritersOf(f.device, f.inode);
  f.fd = fd;
  f.writing = writing;
  f.atEnd = false;
  f.failed = false;
  f.error = 0;
  f.key = std::move(key);
  f.path = std::move(resolved);
  f.start = 0;
  if (!reused) f.fill = 0;
  track(&f);
  return true;
}

bool flush(TextFile& f) {
  bool ok = writeAll(f.fd, f.buffer, f.fill);
  if (!ok) fail(f);
  f.fill = 0;
  return ok;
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
  ssize_t n = os::read(f.fd, f.buffer + f.fill, room < f.readSize ? room : f.readSize);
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

bool openForRead(TextFile& f, const char* path, size_t readSize) {
  f.readSize = readSize > 0 ? readSize : 1;
  return openWith(f, path, false);
}

bool openForAppend(TextFile& f, const char* path) { return openWith(f, path, true); }

int readFirstLines(const char* path, char (*lines)[256], int count) {
  if (count > kHeadLines) count = kHeadLines;
  std::string key = joinCurrent(path);
  auto known = heads.find(key);
  if (known == heads.end()) {
    static TextFile reader;
    // A few lines are all it needs of a file that may be large.
    if (!openForRead(reader, path, 2048)) return -1;
    Head head;
    head.device = reader.device;
    head.inode = reader.inode;
    char line[256];
    for (int n; head.count < kHeadLines && (n = readLine(reader, line, sizeof line)) > 0; ++head.count)
      head.lines[head.count].assign(line, size_t(n));
    closeFile(reader);
    if (head.count < kHeadLines) ++shortHeads;
    known = heads.emplace(std::move(key), std::move(head)).first;
  }
  int n = known->second.count < count ? known->second.count : count;
  for (int i = 0; i < n; ++i) {
    const std::string& held = known->second.lines[i];
    std::memcpy(lines[i], held.data(), held.size());
    lines[i][held.size()] = '\0';
  }
  return n;
}

void forgetFileHeads() {
  heads.clear();
  shortHeads = 0;
}

namespace {
// Bit i set when p[i] is an LF, or a CR or NUL that reading drops, for the
// 64 bytes at p. Log lines end in CR LF, so one scan finds both; nearly
// every line is shorter than 64 bytes, so its end is found at the first try
// (SSE2 where there is one, else plain vectors).
#if defined(__SSE2__)
inline uint64_t breaksIn16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  const __m128i hit = _mm_or_si128(ends, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  return unsigned(_mm_movemask_epi8(hit));
}
#else
inline uint64_t breaksIn16(const char* p) {
  typedef unsigned char Bytes __attribute__((vector_size(16)));
  Bytes v;
  std::memcpy(&v, p, 16);
  Bytes hit = (v == '\n') | (v == '\r') | (v == 0);
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= uint64_t(hit[i] & 1) << i;
  return bits;
}
#endif

inline uint64_t breaksIn64(const char* p) {
  return breaksIn16(p) | breaksIn16(p + 16) << 16 | breaksIn16(p + 32) << 32 | breaksIn16(p + 48) << 48;
}

// The first CR, LF or NUL in [p, end), or end. Bytes up to `readable` (what was
// read) may be looked at; only a match before `end` counts.
const char* findBreak(const char* p, const char* end, const char* readable) {
  for (; p < end && readable - p >= 64; p += 64) {
    uint64_t hits = breaksIn64(p);
    if (hits == 0) continue;
    const char* at = p + __builtin_ctzll(hits);
    return at < end ? at : end;
  }
  if (p >= end) return end;
  while (p < end && *p != '\n' && *p != '\r' && *p != '\0') ++p;
  return p;
}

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

int readLine(TextFile& f, char* line, int size) {
  // The common line is whole in the buffer, shorter than 63 bytes, with one
  // CR just before its LF: one 64-byte probe finds its end, and it is moved
  // as 64 bytes without a call. (A closed file has nothing in its buffer.)
  size_t start = f.start;
  if (f.fill - start >= 64 && size >= 65) {
    const char* from = f.buffer + start;
    uint64_t hits = breaksIn64(from);
    int at = hits ? __builtin_ctzll(hits) : 64;
    if (at < 63 && from[at] == '\r' && from[at + 1] == '\n') {
      std::memcpy(line, from, 64);
      line[at] = '\n';
      line[at + 1] = '\0';
      f.start = start + size_t(at) + 2;
      return at + 1;
    }
  }
  return readAnyLine(f, line, size);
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
  if (f.writing && f.fill > kParkedBytes) flush(f);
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
  for (int slot = 0; slot < kMaxParked; ++slot) closeParked(slot);
}

void flushAllFiles() {
  for (int slot = 0; slot < kMaxParked; ++slot)
    if (parked[slot].fd >= 0) flushParked(slot);
  for (TextFile* f : openFiles)
    if (f && f->writing && f->fill > 0) flush(*f);
}

void releaseFile(const std::string& resolved) {
  struct stat st;
  if (lstat(resolved.c_str(), &st) != 0) return;
  auto same = parkedByFile.find(FileId(st.st_dev, st.st_ino));
  if (same != parkedByFile.end()) closeParked(same->second);
  for (auto it = heads.begin(); it != heads.end();) {
    bool same = it->second.device == st.st_dev && it->second.inode == st.st_ino;
    if (same && it->second.count < kHeadLines) --shortHeads;
    it = same ? heads.erase(it) : std::next(it);
  }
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
