// The log's filter: its bytes hashed for the ledger, and converted from
// UTF-8, whole or line by line, on their way to the log reader.
#include "store/log_filter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os_calls.h"

bool startLogFilter(LogFilter& filter, LogText text) {
  startHash(filter.hash);
  bool converting = text != LogText::ShiftJis;
  bool canConvert = converting && openUtf8ToShiftJis(filter.utf8);
  filter.fromUtf8 = canConvert && text == LogText::Utf8;
  filter.byLine = canConvert && text == LogText::Mixed;
  filter.watching = text == LogText::ShiftJis;
  filter.cannotConvert = converting && !canConvert;
  filter.heldLen = 0;
  filter.utf8Lines = 0;
  filter.rawStart = filter.rawFill = filter.lineLeft = 0;
  filter.rawEnded = filter.lineGoesOn = false;
  filter.readError = 0;
  return canConvert == converting;
}

void stopLogFilter(LogFilter& filter) {
  if (filter.fromUtf8 || filter.byLine) closeUtf8ToShiftJis(filter.utf8);
}

namespace {
// Reads more of the log into raw, after the bytes not yet passed on.
void readRaw(LogFilter& f, int fd) {
  if (f.rawStart > 0) {
    std::memmove(f.raw, f.raw + f.rawStart, f.rawFill - f.rawStart);
    f.rawFill -= f.rawStart;
    f.rawStart = 0;
  }
  ssize_t n = os::read(fd, f.raw + f.rawFill, sizeof f.raw - f.rawFill);
  if (n <= 0) {
    // A failed read ends the data, once what came before it is passed on.
    if (n < 0) f.readError = errno;
    f.rawEnded = true;
    return;
  }
  addToHash(f.hash, f.raw + f.rawFill, size_t(n));
  f.rawFill += size_t(n);
}

// Whether a piece of a line that raw holds only in part is UTF-8: all of
// it well-formed, but for a character that its end cuts off.
bool beginsAsUtf8Line(const char* bytes, size_t len) {
  Utf8Look look;
  return lookUtf8(look, reinterpret_cast<const unsigned char*>(bytes), len) && look.wide > 0;
}

// Begins the next line of raw and tells its encoding: up to its line end,
// or all that is left when the data ended or raw is full of one line; the
// rest of a line that filled raw keeps the encoding its start was told.
// False when nothing is left.
bool beginLine(LogFilter& f, int fd) {
  for (;;) {
    const char* at = f.raw + f.rawStart;
    size_t have = f.rawFill - f.rawStart;
    const char* end = static_cast<const char*>(std::memchr(at, '\n', have));
    if (end || f.rawEnded || have == sizeof f.raw) {
      if (have == 0) return false;
      f.lineLeft = end ? size_t(end + 1 - at) : have;
      bool goesOn = !end && !f.rawEnded;
      if (!f.lineGoesOn) {
        f.lineUtf8 = goesOn ? beginsAsUtf8Line(at, f.lineLeft) : isUtf8Line(at, f.lineLeft);
        f.utf8Lines += f.lineUtf8;
      }
      f.lineGoesOn = goesOn;
      return true;
    }
    readRaw(f, fd);
  }
}

// A mixed log: whole lines, each converted or passed on as it is in raw,
// as many as the room takes; a line longer than that goes in pieces.
ssize_t readByLine(LogFilter& f, int fd, char* dest, size_t room) {
  size_t out = 0;
  while (room - out > shiftJisRoom(0)) {
    if (f.lineLeft == 0 && !beginLine(f, fd)) break;
    size_t take = std::min(f.lineLeft, room - out - shiftJisRoom(0));
    const char* in = f.raw + f.rawStart;
    if (f.lineUtf8) {
      out += utf8ToShiftJis(f.utf8, in, take, dest + out, take == f.lineLeft && !f.lineGoesOn);
    } else {
      std::memcpy(dest + out, in, take);
      out += take;
    }
    f.rawStart += take;
    f.lineLeft -= take;
  }
  if (out == 0 && f.readError != 0) {
    errno = f.readError;
    return -1;
  }
  return ssize_t(out);
}

// A Shift-JIS log: read into dest after what was held back, and passed on
// but for the new hold, cut where a line begins. Once UTF-8 text is found
// the log is mixed from the first line not yet passed on.
ssize_t readWatching(LogFilter& f, int fd, char* dest, size_t room) {
  if (f.readError != 0) {
    errno = f.readError;
    return -1;
  }
  size_t cap = std::min(room, sizeof f.raw);
  size_t total = f.heldLen;
  std::memcpy(dest, f.raw, total);
  f.heldLen = 0;
  for (;;) {
    ssize_t n = os::read(fd, dest + total, cap - total);
    // At the end of the data, or a read that failed, the held bytes go
    // out first; the failure is told next.
    if (n <= 0) {
      if (n < 0 && total > 0) f.readError = errno;
      return total > 0 ? ssize_t(total) : n;
    }
    addToHash(f.hash, dest + total, size_t(n));
    // A passage that begins well inside the held bytes was looked for
    // whole already: only one that the last read's end cut off is new.
    size_t seen = total > kPassageWindow ? total - kPassageWindow : 0;
    total += size_t(n);
    if (holdsUtf8Passage(dest + seen, total - seen)) {
      f.watching = false;
      if (!openUtf8ToShiftJis(f.utf8)) {
        f.cannotConvert = true;
        return ssize_t(total);
      }
      std::memcpy(f.raw, dest, total);
      f.rawStart = 0;
      f.rawFill = total;
      f.byLine = true;
      return readByLine(f, fd, dest, room);
    }
    if (total > kUtf8Hold) {
      // A line longer than the hold is held back in part.
      size_t least = total - kUtf8Hold;
      size_t most = total > 2 * kUtf8Hold ? total - 2 * kUtf8Hold : 0;
      const char* end = static_cast<const char*>(memrchr(dest + most, '\n', least - most));
      size_t out = end ? size_t(end + 1 - dest) : least;
      f.heldLen = total - out;
      std::memcpy(f.raw, dest + out, f.heldLen);
      return ssize_t(out);
    }
  }
}
}  // namespace

const char* heldBytes(const LogFilter& filter, size_t& len) {
  if (filter.byLine) {
    len = filter.rawFill - filter.rawStart;
    return filter.raw + filter.rawStart;
  }
  len = filter.watching ? filter.heldLen : 0;
  return filter.raw;
}

ssize_t readThroughFilter(LogFilter& filter, int fd, char* dest, size_t room) {
  if (filter.byLine) return readByLine(filter, fd, dest, room);
  if (filter.watching) return readWatching(filter, fd, dest, room);
  if (!filter.fromUtf8) {
    ssize_t n = os::read(fd, dest, room);
    if (n <= 0) return n;
    addToHash(filter.hash, dest, size_t(n));
    return n;
  }
  size_t want = room - shiftJisRoom(0);
  if (want > sizeof filter.raw) want = sizeof filter.raw;
  // A piece may be all the start of one character: read on until some
  // text comes out, or the data ends.
  for (;;) {
    ssize_t n = os::read(fd, filter.raw, want);
    if (n < 0) return n;
    addToHash(filter.hash, filter.raw, size_t(n));
    size_t out = utf8ToShiftJis(filter.utf8, filter.raw, size_t(n), dest, n == 0);
    if (out > 0 || n == 0) return ssize_t(out);
  }
}
