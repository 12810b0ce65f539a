// Passing over the lines of a read buffer that no one wants: most host text
// begins with bytes no line test looks for, and only where a line begins
// with one of a few bytes does the caller need the line itself.
#pragma once
#include <cstddef>

/// The first bytes wanted (up to six), and where passing over must stop to
/// tell: at those, and at a CR or NUL, which reading drops so that the byte
/// after them begins the line. The two nibble tables hold the eight stops
/// for a vector lookup: a byte is a stop when the entries of its low and
/// high nibble share a bit (one bit for each high nibble among the stops,
/// which are at most eight).
struct FirstBytes {
  bool wanted[256] = {};
  bool stops[256] = {};
  unsigned char byLow[16] = {};
  unsigned char byHigh[16] = {};
};

constexpr FirstBytes firstBytesOf(const char* list) {
  FirstBytes set;
  int count = 0;
  for (const char* p = list; *p != '\0'; ++p, ++count) {
    // More would not fit the nibble tables; in a constant, this throw
    // stops the build.
    if (count == 6) throw "at most six first bytes";
    set.wanted[static_cast<unsigned char>(*p)] = true;
  }
  int groups = 0;
  for (int c = 0; c < 256; ++c) {
    set.stops[c] = set.wanted[c] || c == '\r' || c == '\0';
    if (!set.stops[c]) continue;
    if (set.byHigh[c >> 4] == 0) set.byHigh[c >> 4] = static_cast<unsigned char>(1u << groups++);
    set.byLow[c & 15] |= set.byHigh[c >> 4];
  }
  return set;
}

/// From the line start `at` in `buffer` (which holds `fill` bytes), past
/// lines that begin with no stop, each shorter than 128 bytes: the start of
/// the first line that begins with one, or of one that may be longer or may
/// end less than 64 bytes before `fill`. `at` itself may be a stop.
size_t passOverLines(const char* buffer, size_t at, size_t fill, const FirstBytes& first);

/// Tests: the plain path, which machines without AVX2 take, or the best.
void usePlainPassOver(bool plain);
