// A notice is printed for every piece a capture finds, so each one is built
// in a buffer and reaches the screen in a single write.
#include "scan/notice.h"

#include <cstring>

#include "platform/screen.h"

namespace {
// ESC [ colour m into `out`, put together by hand; returns its length.
size_t colourEscape(char* out, int colour) {
  size_t n = 0;
  out[n++] = '\x1b';
  out[n++] = '[';
  if (colour >= 10) out[n++] = char('0' + colour / 10 % 10);
  out[n++] = char('0' + colour % 10);
  out[n++] = 'm';
  return n;
}
}  // namespace

void printColour(int colour) {
  char escape[8];
  screenWrite(escape, colourEscape(escape, colour));
}

size_t formatNotice(char* out, bool hideStatus, int colour, const char* text, bool lineEnd) {
  size_t length = std::strlen(text);
  if (length > kNoticeText) length = kNoticeText;
  size_t n = hideStatus ? 0 : colourEscape(out, colour);
  std::memcpy(out + n, text, length);
  n += length;
  if (lineEnd) out[n++] = '\n';
  if (!hideStatus) n += colourEscape(out + n, 0);
  return n;
}

void printNotice(bool hideStatus, int colour, const char* text, bool lineEnd) {
  // A notice shows with every piece: one write to the screen, but for a
  // text longer than a line.
  size_t length = std::strlen(text);
  if (length > kNoticeText) {
    if (!hideStatus) printColour(colour);
    screenWrite(text, length);
    if (lineEnd) screenWrite("\n", 1);
    if (!hideStatus) printColour(0);
    return;
  }
  char notice[kNoticeRoom];
  screenWrite(notice, formatNotice(notice, hideStatus, colour, text, lineEnd));
}
