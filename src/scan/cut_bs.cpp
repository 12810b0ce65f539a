// The line cleaner works on the columns of one screen line; a line that
// runs past them is the one way cleaning fails.
#include "scan/cut_bs.h"

#include <cstdint>
#include <cstring>

#include "text/sjis.h"

namespace {
constexpr int kColumns = 1024;

// Puts the columns of the line from `in` into `out`, `p` of them set
// already, and returns the column after the last, or -1 when the line runs
// past the last column. `in` is left at the line's end, or, without
// `kTabs`, at its first tab: only a tab's empty (0) columns can run ahead
// of the bytes read, so up to a tab `out` can be the line itself.
template <bool kTabs>
int putColumns(const char*& in, char* out, int p) {
  while (*in) {
    unsigned char c = static_cast<unsigned char>(*in);
    if (isLeadByte(c)) {
      char partner = in[1];
      out[p] = char(c);
      // Its partner, whatever it is; a lone lead byte's is the line's end.
      if (p + 1 < kColumns) out[p + 1] = partner;
      p += 2;
      if (partner == '\0') {
        if (p >= kColumns) return -1;
        ++in;
        return p - 1;
      }
      in += 2;
    } else if (c == 0x08 || c == 0x1a) {
      --p;
      ++in;
    } else if (c == '\t') {
      if (!kTabs) break;
      int stop = (p / 8) * 8 + 8;
      out[p] = '\t';
      for (int q = p + 1; q < stop && q < kColumns; ++q) out[q] = 0;
      p = stop;
      ++in;
    } else {
      out[p++] = char(c);
      ++in;
    }
    if (p < 0) p = 0;
    else if (p >= kColumns) return -1;
  }
  return p;
}

bool movesCursor(char c) { return c == '\b' || c == '\x1a' || c == '\t'; }

// Whether a backspace, Ctrl-Z or tab is among the first `length` bytes.
// Eight bytes a look: only a look that holds a byte below ESC, which text
// has none of but its line end (left out), is gone through byte by byte.
bool movesCursor(const char* line, size_t length) {
  if (length > 0 && line[length - 1] == '\n') --length;
  constexpr uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
  auto belowEscape = [&](size_t at) {
    uint64_t bytes;
    std::memcpy(&bytes, line + at, 8);
    return ((bytes - kOnes * 0x1b) & ~bytes & kHighBits) != 0;
  };
  auto anyIn = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      if (movesCursor(line[i])) return true;
    return false;
  };
  if (length < 8) return anyIn(0, length);
  for (size_t at = 0; at + 8 <= length; at += 8)
    if (belowEscape(at) && anyIn(at, at + 8)) return true;
  // The last bytes, in a look that ends at the line's end.
  return belowEscape(length - 8) && anyIn(length - 8, length);
}
}  // namespace

bool cutBS(char* line, size_t& length) {
  // Without a backspace, Ctrl-Z or tab every byte stays in its column: the
  // line is what it was (the common case).
  if (!movesCursor(line, length) && length < kColumns - 1) return true;
  // Cleaned in place up to a tab, if there is one.
  const char* in = line;
  int p = putColumns<false>(in, line, 0);
  if (p < 0) return false;
  if (*in == '\0') {
    line[p] = '\0';
    length = size_t(p);
    return true;
  }
  // From the tab on the columns need room of their own.
  char columns[kColumns];
  std::memcpy(columns, line, size_t(p));
  p = putColumns<true>(in, columns, p);
  if (p < 0) return false;
  size_t out = 0;
  for (int q = 0; q < p; ++q)
    if (columns[q]) line[out++] = columns[q];
  line[out] = '\0';
  length = out;
  return true;
}
