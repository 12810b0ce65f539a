#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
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

bool openWith(TextFile& f, const char* path, int flags, bool writing) {
  if (isOpen(f)) closeFile(f);
  std::string resolved = resolvePath(path);
  bool existed = true;
  if (flags & O_CREAT) {
    struct stat st;
    existed = lstat(resolved.c_str(), &st) == 0;
  }
  int fd = resolved.empty() ? -1 : os::open(resolved.c_str(), flags, 0666);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    os::close(fd);
    errno = EISDIR;
    return false;
  }
  if (!existed) noteCreated(resolved);
  f.fd = fd;
  f.writing = writing;
  f.atEnd = false;
  f.failed = false;
  f.error = 0;
  f.path = resolved;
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

// Text mode happens here, once per block: CRs go and a Ctrl-Z cuts the data.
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
  char* out = static_cast<char*>(std::memchr(begin, '\r', size_t(end - begin)));
  if (out) {
    for (char* in = out; in < end; ++in)
      if (*in != '\r') *out++ = *in;
    end = out;
  }
  f.fill = size_t(end - f.buffer);
  return true;
}
}  // namespace

bool isOpen(const TextFile& f) { return f.fd >= 0; }

bool openForRead(TextFile& f, const char* path) {
  return openWith(f, path, O_RDONLY, false);
}

bool openForAppend(TextFile& f, const char* path) {
  return openWith(f, path, O_WRONLY | O_APPEND | O_CREAT, true);
}

int readLine(TextFile& f, char* line, int size) {
  if (!isOpen(f) || size < 2) return 0;
  size_t want = size_t(size - 1);
  size_t got = 0;
  while (got < want) {
    if (f.start == f.fill && !refill(f)) break;
    size_t avail = f.fill - f.start;
    size_t take = avail < want - got ? avail : want - got;
    const char* from = f.buffer + f.start;
    if (const void* nl = std::memchr(from, '\n', take)) {
      take = size_t(static_cast<const char*>(nl) - from) + 1;
      std::memcpy(line + got, from, take);
      f.start += take;
      got += take;
      break;
    }
    std::memcpy(line + got, from, take);
    f.start += take;
    got += take;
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
  if (os::close(f.fd) != 0 && f.writing) fail(f);
  untrack(&f);
  f.fd = -1;
  f.start = f.fill = 0;
  return !(f.writing && f.failed);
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
  return ok;
}
