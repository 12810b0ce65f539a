// Reading and appending DOS text files through the store: the line reader
// shared by the log reader and the text reader, and the appending file,
// whose descriptor and held bytes the store's kept files take over at close.
#include "store/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/os_calls.h"
#include "store/log_filter.h"
#include "store/store.h"
#include "text/cpu_paths.h"
#include "text/line_finder.h"

void Store::track(OpenFile::Kind kind, void* file) {
  for (int i = 0; i < kMaxOpen; ++i)
    if (!open[i].file) {
      open[i] = {kind, file};
      if (i >= used) used = i + 1;
      return;
    }
}

void Store::untrack(const void* file) {
  for (int i = 0; i < used; ++i)
    if (open[i].file == file) open[i] = OpenFile{};
  while (used > 0 && !open[used - 1].file) --used;
}

namespace {
bool flush(AppendFile& f) { return f.store->kept.writeKept(f); }

// What this process still holds of a file must be on the disk before the
// file is read.
void flushWritersOf(Store& store, dev_t device, ino_t inode) {
  store.kept.flushKeptFile(device, inode);
  for (int i = 0; i < store.used; ++i) {
    AppendFile* f = store.open[i].appending();
    if (f && f->device == device && f->inode == inode && f->fill > 0) flush(*f);
  }
}

// Whether a file open for appending holds bytes of the file not yet handed
// to the store.
bool writersHold(const Store& store, dev_t device, ino_t inode) {
  for (int i = 0; i < store.used; ++i) {
    const AppendFile* f = store.open[i].appending();
    if (f && f->fill > 0 && f->device == device && f->inode == inode) return true;
  }
  return false;
}

// Listed directories tell at once whether the name exists; a name made
// behind their back is still tried as written.
bool openReading(Store& store, ReadState& f, const char* path, std::string* resolvedOut, uint64_t* size = nullptr,
                 struct timespec* modified = nullptr) {
  std::string resolved = store.names.resolve(path);
  int fd = resolved.empty() ? -1 : store.kept.openFile(resolved.c_str(), O_RDONLY);
  if (fd < 0 || !identifyOpened(fd, f.device, f.inode, size, modified)) return false;
  f.fd = fd;
  if (resolvedOut) *resolvedOut = resolved;
  return true;
}

// Through the kept descriptor of the file, or one that will be kept; a
// file that cannot be opened for writing is read as any other.
bool openReadingShared(Store& store, TextReader& f, const char* path) {
  std::string resolved = store.names.resolve(path);
  if (resolved.empty()) {
    errno = ENOENT;
    return false;
  }
  int slot = -1;
  int fd = store.kept.borrowKept(store.names.startRelativeView(resolved), f.device, f.inode, slot);
  if (fd < 0) {
    fd = store.kept.openFile(resolved.c_str(), O_RDWR | O_APPEND);
    if (fd < 0)
      return (errno == EACCES || errno == EROFS || errno == EPERM) && openReading(store, f, path, &f.path);
    uint64_t size = 0;
    if (!identifyOpened(fd, f.device, f.inode, &size)) return false;
    f.keepAfter = true;
    f.openedSize = int64_t(size);
  }
  f.fd = fd;
  f.borrowed = slot;
  f.readAt = 0;
  f.path = resolved;
  return true;
}

// What may follow a final Ctrl-Z without holding any text.
bool onlyPadding(const char* p, const char* end) {
  for (; p < end; ++p)
    if (*p != 0x1a && *p != '\r' && *p != '\n' && *p != '\0') return false;
  return true;
}

// Moves the unread bytes to the front of the buffer; the room after them.
template <typename Reader>
size_t makeRoom(Reader& f) {
  if (f.start > 0) {
    std::memmove(f.buffer, f.buffer + f.start, f.fill - f.start);
    f.fill -= f.start;
    f.start = 0;
  }
  return sizeof f.buffer - f.fill;
}

// Takes the `n` bytes just read at `into`, in the buffer that begins at
// `buffer`: a Ctrl-Z among them ends the data there, once per block (CRs
// go as lines are read), and is left in `mark`. False at the end of the
// data or a read that failed.
bool takeRead(ReadState& f, const char* buffer, char* into, ssize_t n, char*& mark) {
  if (n <= 0) {
    if (n < 0) markFailed(f);
    f.atEnd = true;
    return false;
  }
  char* end = into + n;
  if ((mark = static_cast<char*>(std::memchr(into, 0x1a, size_t(n))))) {
    end = mark;
    f.atEnd = true;
  }
  f.fill = size_t(end - buffer);
  return true;
}

bool refill(LogReader& f) {
  if (f.atEnd) return false;
  // What goes from the buffer's front, the last of it kept behind.
  if (size_t gone = f.start; gone > 0) {
    size_t take = std::min(gone, sizeof f.behind);
    size_t keep = std::min(f.behindFill, sizeof f.behind - take);
    std::memmove(f.behind, f.behind + f.behindFill - keep, keep);
    std::memcpy(f.behind + keep, f.buffer + gone - take, take);
    f.behindFill = keep + take;
  }
  size_t want = makeRoom(f);
  char* into = f.buffer + f.fill;
  ssize_t n = f.filter ? readThroughFilter(*f.filter, f.fd, into, want) : os::read(f.fd, into, want);
  char* mark = nullptr;
  if (!takeRead(f, f.buffer, into, n, mark)) return false;
  if (mark) {
    f.endMark = true;
    f.textAfterMark = !onlyPadding(mark + 1, into + n);
  }
  return true;
}

bool refill(TextReader& f) {
  if (f.atEnd) return false;
  size_t room = makeRoom(f);
  size_t want = room < f.readSize ? room : f.readSize;
  char* into = f.buffer + f.fill;
  ssize_t n;
  if (f.readAt < 0) {
    n = os::read(f.fd, into, want);
  } else {
    // What is on the disk, then what the kept file still holds, if it is
    // read from memory.
    n = f.heldRead > 0 ? 0 : os::pread(f.fd, into, want, f.readAt);
    if (n > 0) {
      f.readAt += n;
    } else if (n == 0 && f.heldRead >= 0) {
      n = ssize_t(f.store->kept.copyKeptHeld(f.borrowed, size_t(f.heldRead), into, want));
      f.heldRead += n;
    }
  }
  char* mark = nullptr;
  size_t before = f.fill;
  if (!takeRead(f, f.buffer, into, n, mark)) return false;
  f.taken += f.fill - before;
  return true;
}

// Any line: long, cut by the size limit or the end of the block, or with a
// CR or NUL of its own.
template <typename Reader>
[[gnu::noinline]] int readAnyLine(Reader& f, char* line, int size) {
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

// The line at `from`, whose first CR, LF or NUL among the 64 bytes there is
// the lowest bit of `hits`: shorter than 63 bytes, with one CR just before
// its LF, it is moved as 64 bytes without a call. -1 for any other line.
[[gnu::always_inline]] inline int takeShortLine(ReadState& f, char* line, const char* from, uint64_t hits) {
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
template <typename Reader>
[[gnu::target("avx2")]] int readLineAvx2(Reader& f, char* line, int size) {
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

template <typename Reader>
int readLineOf(Reader& f, char* line, int size) {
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

// A full buffer goes to the disk up to its last line end, so that every
// write ends a line and a write the disk refuses tears none (a line longer
// than the buffer has to be written in parts).
bool flushFull(AppendFile& f) {
  const void* lastEnd = memrchr(f.buffer, '\n', f.fill);
  if (!lastEnd) return flush(f);
  return f.store->kept.writeKept(f, size_t(static_cast<const char*>(lastEnd) - f.buffer) + 1);
}

// Puts `chunk` bytes into the buffer, and a CR LF after them for a line end.
bool place(AppendFile& f, const char* text, size_t chunk, bool lineEnd) {
  for (;;) {
    // Keeping room for a CR LF pair lets a line end expand in place.
    if (sizeof f.buffer - f.fill < 3 && !flushFull(f)) return false;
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

void markFailed(ReadState& f) {
  if (!f.failed) f.error = errno;
  f.failed = true;
}

void markFailed(AppendState& f) {
  if (!f.failed) f.error = errno;
  f.failed = true;
}

namespace {
// Whether the byte before `from` ends a line (a log that shrank since has
// nothing there to pass over); false when it cannot be read.
bool lineEndsBefore(int fd, uint64_t from, bool& ends) {
  char before = '\n';
  if (os::pread(fd, &before, 1, off_t(from - 1)) < 0) return false;
  ends = before == '\n';
  return true;
}

// Passes over the bytes up to and including the next line end.
void passOverLineRest(LogReader& f) {
  for (;;) {
    if (f.start == f.fill && !refill(f)) return;
    const char* from = f.buffer + f.start;
    if (const void* nl = std::memchr(from, '\n', f.fill - f.start)) {
      f.start = size_t(static_cast<const char*>(nl) - f.buffer) + 1;
      return;
    }
    f.start = f.fill;
  }
}
}  // namespace

bool openLog(Store& store, LogReader& f, const char* path, LogFilter* filter, uint64_t from) {
  if (isOpen(f)) closeFile(f);
  static_cast<LogState&>(f) = LogState{};
  if (!openReading(store, f, path, nullptr, &f.openedSize, &f.openedModified)) return false;
  bool atLineStart = true;
  if (from > 0 && (!lineEndsBefore(f.fd, from, atLineStart) || os::seek(f.fd, off_t(from)) < 0)) {
    int error = errno;
    os::close(f.fd);
    f.fd = -1;
    errno = error;
    return false;
  }
  // A reader must find on the disk what is written of the file.
  flushWritersOf(store, f.device, f.inode);
  f.store = &store;
  f.filter = filter;
  store.track(Store::OpenFile::Log, &f);
  if (!atLineStart) passOverLineRest(f);
  return true;
}

namespace {
bool openText(Store& store, TextReader& f, const char* path, size_t readSize, bool shared) {
  if (isOpen(f)) closeFile(f);
  static_cast<TextReadState&>(f) = TextReadState{};
  f.readSize = readSize > 0 ? readSize : 1;
  if (!(shared ? openReadingShared(store, f, path) : openReading(store, f, path, &f.path))) return false;
  // What the store holds of a file read through its kept descriptor is read
  // from memory after the disk's bytes; everything else, and what files
  // open for appending hold of it, must be on the disk first.
  if (f.borrowed >= 0 && !writersHold(store, f.device, f.inode))
    f.heldRead = 0;
  else
    flushWritersOf(store, f.device, f.inode);
  f.store = &store;
  store.track(Store::OpenFile::Text, &f);
  return true;
}
}  // namespace

bool openForRead(Store& store, TextReader& f, const char* path, size_t readSize) {
  return openText(store, f, path, readSize, false);
}

bool openForReadThenAppend(Store& store, TextReader& f, const char* path, size_t readSize) {
  return openText(store, f, path, readSize, true);
}

bool openForAppend(Store& store, AppendFile& f, const char* path, bool book) {
  if (isOpen(f)) closeFile(f);
  static_cast<AppendState&>(f) = AppendState{};
  f.store = &store;
  if (!store.kept.openKeptAsked(f, path, store.names.removals, store.journal)) {
    bool existed = false;
    // Reused: a note file is opened for every note.
    std::string& resolved = store.appendResolved;
    store.names.resolveInto(path, resolved, &existed);
    if (resolved.empty()) {
      errno = ENOENT;
      return false;
    }
    if (!store.kept.openKept(store.names, store.journal, f, resolved, existed, book)) return false;
    f.path = resolved;
    store.kept.rememberAsked(f, path);
  }
  // The file's bytes held by another file open on it go first.
  for (int i = 0; i < store.used; ++i) {
    AppendFile* other = store.open[i].appending();
    if (other && other->fill > 0 && other->slot == f.slot) flush(*other);
  }
  store.track(Store::OpenFile::Append, &f);
  return true;
}

std::string shownPath(const AppendFile& f) { return f.store ? f.store->shownPath(f.path) : f.path; }

int readLine(LogReader& f, char* line, int size) { return readLineOf(f, line, size); }
int readLine(TextReader& f, char* line, int size) { return readLineOf(f, line, size); }

size_t logBytesBefore(const LogReader& f, char* out, size_t n) {
  n = std::min(n, kLogBehind / 2);
  // The data before the reader's position: behind, then the buffer's front.
  if (f.start == 0 || f.buffer[f.start - 1] != '\n') return 0;
  // Where the line began: in the buffer, or in what is kept behind it.
  size_t lineStart;  // counted from the first byte kept behind
  const void* nl = f.start > 1 ? memrchr(f.buffer, '\n', f.start - 1) : nullptr;
  if (nl) {
    lineStart = f.behindFill + size_t(static_cast<const char*>(nl) - f.buffer) + 1;
  } else {
    nl = f.behindFill > 0 ? memrchr(f.behind, '\n', f.behindFill) : nullptr;
    lineStart = nl ? size_t(static_cast<const char*>(nl) - f.behind) + 1 : 0;
  }
  size_t from = lineStart > n ? lineStart - n : 0;
  // Up to two pieces: the part kept behind, then the buffer's front.
  size_t copied = 0;
  if (from < f.behindFill) {
    size_t take = std::min(f.behindFill, lineStart) - from;
    std::memcpy(out, f.behind + from, take);
    copied = take;
  }
  if (lineStart > f.behindFill) {
    size_t at = std::max(from, f.behindFill) - f.behindFill;
    std::memcpy(out + copied, f.buffer + at, lineStart - f.behindFill - at);
    copied += lineStart - f.behindFill - at;
  }
  return copied;
}

bool hasTextAfterEndMark(LogReader& f) {
  if (!f.endMark) return false;
  if (f.textAfterMark || !isOpen(f)) return true;
  // What the filter read but did not pass on lies after the mark too.
  size_t held = 0;
  const char* heldAt = f.filter ? heldBytes(*f.filter, held) : nullptr;
  if (held > 0 && !onlyPadding(heldAt, heldAt + held)) return f.textAfterMark = true;
  char rest[4096];
  for (;;) {
    ssize_t n = os::read(f.fd, rest, sizeof rest);
    if (n == 0) return false;
    if (n < 0 || !onlyPadding(rest, rest + n)) return f.textAfterMark = true;
  }
}

int readLineBeginningWith(LogReader& f, char* line, int size, const LineBeginnings& wanted) {
  for (;;) {
    // The lines passed over are shorter than any limit of 129 bytes or
    // more, so each is one line as readLine would read it.
    if (size >= 129) f.start = passOverLines(f.buffer, f.start, f.fill, wanted);
    int n = readLineOf(f, line, size);
    if (n == 0 || beginsAsOneOf(wanted, line, size_t(n))) return n;
  }
}

bool writeText(AppendFile& f, const char* text, size_t len) {
  if (f.discard) return true;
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

bool writeBytes(AppendFile& f, const char* bytes, size_t len) {
  if (f.discard) return true;
  if (!isOpen(f) || f.failed) return false;
  while (len > 0) {
    if (f.fill == sizeof f.buffer && !flush(f)) return false;
    size_t chunk = std::min(len, sizeof f.buffer - f.fill);
    std::memcpy(f.buffer + f.fill, bytes, chunk);
    f.fill += chunk;
    bytes += chunk;
    len -= chunk;
  }
  return true;
}

bool appendOffset(const AppendFile& f, uint64_t& offset) {
  if (!isOpen(f)) return false;
  KeptFiles::Kept& e = f.store->kept.entries[size_t(f.slot)];
  if (e.diskSize < 0) {
    struct stat st;
    if (os::fstat(f.fd, &st, faults::Index) != 0) return false;
    e.diskSize = st.st_size;
  }
  offset = uint64_t(e.diskSize) + e.held.size();
  const Store& store = *f.store;
  for (int i = 0; i < store.used; ++i)
    if (const AppendFile* other = store.open[i].appending(); other && other->slot == f.slot) offset += other->fill;
  return true;
}

bool closeFile(AppendFile& f) {
  f.discard = false;
  if (!isOpen(f)) return true;
  Store& store = *f.store;
  bool ok = store.kept.closeKept(f);
  store.untrack(&f);
  f.fd = -1;
  f.fill = 0;
  return ok;
}

void closeFile(LogReader& f) {
  if (!isOpen(f)) return;
  os::close(f.fd);
  f.store->untrack(&f);
  f.fd = -1;
  f.start = f.fill = 0;
  f.store = nullptr;
}

void closeFile(TextReader& f) {
  if (!isOpen(f)) return;
  Store& store = *f.store;
  if (f.borrowed >= 0)
    store.kept.returnKept(f.borrowed);
  else if (f.keepAfter)
    store.kept.keepOpened(f.fd, store.names.startRelative(f.path), f.device, f.inode, f.openedSize);
  else
    os::close(f.fd);
  f.borrowed = -1;
  f.keepAfter = false;
  store.untrack(&f);
  f.fd = -1;
  f.start = f.fill = 0;
  f.store = nullptr;
}

void Store::flushAll() {
  for (int i = 0; i < used; ++i)
    if (AppendFile* f = open[i].appending()) flush(*f);
  kept.flushKeptFiles();
}

namespace {
void addLoss(FileLoss& loss, bool& first, std::string path, int error, int code) {
  if (first) {
    loss = FileLoss{std::move(path), error, code, {}, 0};
    first = false;
  } else if (path != loss.path && std::find(loss.others.begin(), loss.others.end(), path) == loss.others.end()) {
    if (loss.others.size() < kNamedLosses)
      loss.others.push_back(std::move(path));
    else
      ++loss.unnamed;
  }
}
}  // namespace

bool Store::closeAll(FileLoss* lost) {
  FileLoss loss;
  bool ok = true;
  for (const OpenFile& file : open) {
    if (file.kind == OpenFile::Log) {
      closeFile(*static_cast<LogReader*>(file.file));
    } else if (file.kind == OpenFile::Text) {
      closeFile(*static_cast<TextReader*>(file.file));
    } else if (AppendFile* f = file.appending()) {
      // Its path and error stay after the close, for the message.
      if (!closeFile(*f)) addLoss(loss, ok, shownPath(f->path), f->error, f->failureCode);
    }
  }
  kept.releaseKeptFiles();
  if (kept.lost) {
    addLoss(loss, ok, shownPath(kept.lossKey), kept.lossError, kept.lossCode);
    for (const std::string& key : kept.lossOthers) addLoss(loss, ok, shownPath(key), 0, 0);
    loss.unnamed += kept.lossUnnamed;
  }
  kept.forgetLosses();
  if (lost && !ok) *lost = std::move(loss);
  return ok;
}

std::string lossMessage(const FileLoss& loss) {
  std::string text = "cannot write " + loss.path + ": " + std::strerror(loss.error ? loss.error : EIO);
  if (loss.others.empty()) return text;
  text += "; bytes were lost in ";
  for (size_t i = 0; i < loss.others.size(); ++i)
    text += (i == 0 ? "" : i + 1 == loss.others.size() && loss.unnamed == 0 ? " and " : ", ") + loss.others[i];
  if (loss.unnamed > 0) text += " and " + std::to_string(loss.unnamed) + " more file(s)";
  return text + " too";
}
