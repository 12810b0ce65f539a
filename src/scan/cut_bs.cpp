#include "scan/cut_bs.h"

#include <cstring>

#include "platform/process.h"
#include "platform/screen.h"
#include "run/quit.h"
#include "text/sjis.h"

namespace {
constexpr int kColumns = 1024;
char columns[kColumns];

[[noreturn]] void tooLong() {
  screenPrint("cutBS>Too long string data.\n");
  closeEveryFile();
  endProcess(2);
}

// Puts the columns of the line from `in` into `out`, `p` of them set
// already, and returns the column after the last. `in` is left at the
// line's end, or, without `kTabs`, at its first tab: only a tab's empty
// (0) columns can run ahead of the bytes read, so up to a tab `out` can be
// the line itself.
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
        if (p >= kColumns) tooLong();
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
    else if (p >= kColumns) tooLong();
  }
  return p;
}
}  // namespace

char* cutBS(char* line) {
  cleanLine(line);
  return line;
}

size_t cleanLine(char* line) {
  // Without a backspace, Ctrl-Z or tab every byte stays in its column: the
  // line is what it was (the common case, looked at in one pass).
  size_t plain = std::strcspn(line, "\b\x1a\t");
  if (line[plain] == '\0' && plain < kColumns - 1) return plain;
  // Cleaned in place up to a tab, if there is one.
  const char* in = line;
  int p = putColumns<false>(in, line, 0);
  if (*in == '\0') {
    line[p] = '\0';
    return size_t(p);
  }
  // From the tab on the columns need room of their own.
  std::memcpy(columns, line, size_t(p));
  p = putColumns<true>(in, columns, p);
  int out = 0;
  for (int q = 0; q < p; ++q)
    if (columns[q]) line[out++] = columns[q];
  line[out] = '\0';
  return size_t(out);
}
