#include "platform/screen.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
char pending[16 * 1024];
size_t used = 0;

void writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // a closed screen must not stop the cut
    p += w;
    n -= size_t(w);
  }
}
}  // namespace

void screenFlush() {
  writeAll(1, pending, used);
  used = 0;
}

void screenWrite(const char* text, size_t len) {
  if (len > sizeof pending - used) screenFlush();
  if (len > sizeof pending) {
    writeAll(1, text, len);
    return;
  }
  std::memcpy(pending + used, text, len);
  used += len;
}

void screenPrint(const char* text) { screenWrite(text, std::strlen(text)); }

void screenPrintf(const char* format, ...) {
  char small[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if (size_t(n) < sizeof small) {
    screenWrite(small, size_t(n));
    return;
  }
  // Rare: a long path. Format again into a buffer that fits.
  char* big = new char[size_t(n) + 1];
  va_start(args, format);
  std::vsnprintf(big, size_t(n) + 1, format, args);
  va_end(args);
  screenWrite(big, size_t(n));
  delete[] big;
}

void errorLine(const char* format, ...) {
  screenFlush();
  char msg[2048];
  int head = std::snprintf(msg, sizeof msg, "snipwell: ");
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(msg + head, sizeof msg - size_t(head) - 1, format, args);
  va_end(args);
  size_t len = size_t(head) + (n < 0 ? 0 : size_t(n));
  if (len > sizeof msg - 2) len = sizeof msg - 2;
  msg[len++] = '\n';
  writeAll(2, msg, len);
}
