// The export reads back the stamps the cut wrote (text/stamp.cpp), so this
// accepts the layout formatCaptureStamp writes, as a whole line, and no
// other text that merely looks like a date.
#include "export/stamp_line.h"

#include <cstdio>
#include <cstring>

#include "text/ascii.h"

namespace {
const char kSquares[] = "\x81\xa1\x81\xa1\x81\xa1";  // ■■■
const char kTime[] = "    TIME: ";

// A number of `width` characters, blank-padded on the left as "%2d" writes it.
bool number(const char*& p, int width, int& value) {
  value = 0;
  bool digits = false;
  for (int i = 0; i < width; ++i, ++p) {
    if (isAsciiDigit(*p)) {
      value = value * 10 + (*p - '0');
      digits = true;
    } else if (*p != ' ' || digits) {
      // Blanks may only come before the digits: " 5" gives 5, "5 " fails. An all-blank field gets
      // through the loop but fails at the return.
      return false;
    }
  }
  return digits;
}

bool literal(const char*& p, const char* text) {
  size_t n = std::strlen(text);
  if (std::memcmp(p, text, n) != 0) return false;
  p += n;
  return true;
}
}  // namespace

bool readStampLine(const char* line, size_t len, StampTime& t) {
  // 6 + 10 + 19 + 3 + 6 bytes and the line end.
  if (len != 45 || line[44] != '\n') return false;
  const char* p = line;
  // The chain stops at the first mismatch, so on false `t` may be partly filled.
  return literal(p, kSquares) && literal(p, kTime) && number(p, 4, t.year) && literal(p, "-") &&
         number(p, 2, t.month) && literal(p, "-") && number(p, 2, t.day) && literal(p, " ") &&
         number(p, 2, t.hour) && literal(p, ":") && number(p, 2, t.minute) && literal(p, ":") &&
         number(p, 2, t.second) && literal(p, "   ") && literal(p, kSquares) && t.month >= 1 && t.month <= 12 &&
         t.day >= 1 && t.day <= 31 && t.hour < 24 && t.minute < 60 && t.second < 62;
}

namespace {
char* putDigits(unsigned value, int width, char* out) {
  for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = char('0' + value % 10);
  return out + width;
}
}  // namespace

void formatDateTime(const StampTime& t, char between, char* out) {
  out = putDigits(unsigned(t.year) % 10000, 4, out);
  *out++ = '-';
  out = putDigits(unsigned(t.month) % 100, 2, out);
  *out++ = '-';
  out = putDigits(unsigned(t.day) % 100, 2, out);
  *out++ = between;
  out = putDigits(unsigned(t.hour) % 100, 2, out);
  *out++ = ':';
  out = putDigits(unsigned(t.minute) % 100, 2, out);
  *out++ = ':';
  out = putDigits(unsigned(t.second) % 100, 2, out);
  *out = '\0';
}

void formatStampTime(const StampTime& t, char* out) { formatDateTime(t, ' ', out); }

StampTime dayTime(int day, int second) {
  StampTime t;
  t.year = day / 10000;
  t.month = day / 100 % 100;
  t.day = day % 100;
  t.hour = second / 3600;
  t.minute = second / 60 % 60;
  t.second = second % 60;
  return t;
}
