// The screen is buffered and, on a UTF-8 terminal, converted as it passes;
// every byte the cutter shows goes through here.
#include "platform/screen.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/os_calls.h"
#include "text/utf8_screen.h"

namespace {
// The process's one screen: standard output and error, as the process has
// them from its start to its end, whichever runs it makes.
struct Screen {
  char pending[16 * 1024];
  size_t used = 0;
  // Decided once, at the first output: a terminal gets its lines as they
  // are printed, and a UTF-8 terminal gets the Shift-JIS text converted.
  // Files and pipes get the bytes as they are.
  bool decided = false;
  bool outIsTerminal = false;
  bool outConverts = false;
  bool errConverts = false;
  Utf8Screen outScreen;
  Utf8Screen errScreen;
  char shown[utf8Room(2048)];  ///< a message converted for standard error
};
Screen screen;

// Pieces of a longer text are converted in turn, so that the buffer always
// has room for one piece's output.
constexpr size_t kPiece = 2048;
static_assert(utf8Room(kPiece) <= sizeof screen.pending);

bool localeIsUtf8() {
  bool utf8 = std::setlocale(LC_CTYPE, "") && isUtf8Codeset(nl_langinfo(CODESET));
  // Everything else keeps working byte by byte, as in the C locale.
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

void decide() {
  if (screen.decided) return;
  screen.decided = true;
  screen.outIsTerminal = os::isTerminal(1);
  bool errIsTerminal = os::isTerminal(2);
  if (!screen.outIsTerminal && !errIsTerminal) return;
  if (!localeIsUtf8()) return;
  screen.outConverts = screen.outIsTerminal && openUtf8Screen(screen.outScreen);
  screen.errConverts = errIsTerminal && openUtf8Screen(screen.errScreen);
}

void writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // Fault name "screen": the screen does not shift the count of file writes.
    ssize_t w = os::write(fd, p, n, faults::Screen);
    if (w <= 0) return;  // a closed screen must not stop the cut
    p += w;
    n -= size_t(w);
  }
}

void writePending() {
  writeAll(1, screen.pending, screen.used);
  screen.used = 0;
}

void bufferAsIs(const char* text, size_t len) {
  if (len > sizeof screen.pending - screen.used) writePending();
  if (len > sizeof screen.pending) {
    writeAll(1, text, len);
    return;
  }
  std::memcpy(screen.pending + screen.used, text, len);
  screen.used += len;
}

void bufferConverted(const char* text, size_t len) {
  while (len > 0) {
    size_t piece = len < kPiece ? len : kPiece;
    if (utf8Room(piece) > sizeof screen.pending - screen.used) writePending();
    screen.used += toUtf8(screen.outScreen, text, piece, screen.pending + screen.used);
    text += piece;
    len -= piece;
  }
}
}  // namespace

bool screenInUtf8() {
  decide();
  if (!screen.outConverts) screen.outConverts = openUtf8Screen(screen.outScreen);
  if (!screen.errConverts) screen.errConverts = openUtf8Screen(screen.errScreen);
  return screen.outConverts && screen.errConverts;
}

void screenFlush() {
  decide();
  if (screen.outConverts) {
    if (utf8Room(0) > sizeof screen.pending - screen.used) writePending();
    screen.used += endUtf8(screen.outScreen, screen.pending + screen.used);
  }
  writePending();
}

void screenWrite(const char* text, size_t len) {
  decide();
  if (screen.outConverts)
    bufferConverted(text, len);
  else
    bufferAsIs(text, len);
  if (screen.outIsTerminal && std::memchr(text, '\n', len)) writePending();
}

void screenPrint(const char* text) { screenWrite(text, std::strlen(text)); }

namespace {
// Puts together a format made of text and "%s" alone (the echo of each kept
// line, a note's file name), which vsnprintf would take longer over than
// the line. False for any other format or a text too long for `out`.
bool joinTexts(char* out, size_t size, size_t& length, const char* format, va_list args) {
  size_t used = 0;
  for (const char* f = format; *f;) {
    const char* text = f;
    size_t len;
    if (*f != '%') {
      f = strchrnul(f, '%');
      len = size_t(f - text);
    } else if (f[1] == 's' && (text = va_arg(args, const char*)) != nullptr) {
      len = std::strlen(text);
      f += 2;
    } else {
      return false;
    }
    if (len >= size - used) return false;
    std::memcpy(out + used, text, len);
    used += len;
  }
  length = used;
  return true;
}
}  // namespace

void screenPrintf(const char* format, ...) {
  char small[1024];
  va_list args;
  va_start(args, format);
  va_list texts;
  va_copy(texts, args);
  size_t joined = 0;
  bool plain = joinTexts(small, sizeof small, joined, format, texts);
  va_end(texts);
  if (plain) {
    va_end(args);
    screenWrite(small, joined);
    return;
  }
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
  if (!screen.errConverts) {
    writeAll(2, msg, len);
    return;
  }
  // The messages are ours, in ASCII, but the paths in them may be Shift-JIS.
  static_assert(sizeof screen.shown == utf8Room(sizeof msg));
  size_t m = toUtf8(screen.errScreen, msg, len, screen.shown);
  m += endUtf8(screen.errScreen, screen.shown + m);
  writeAll(2, screen.shown, m);
}
