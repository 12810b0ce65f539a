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

// The columns of the rest of a line from `in`, `p` columns being set
// already; returns the column after the last. A tab leaves empty (0)
// columns up to its stop.
int intoColumns(const char* in, int p) {
  while (*in) {
    unsigned char c = static_cast<unsigned char>(*in);
    if (isLeadByte(c)) {
      columns[p] = char(c);
      // Its partner, whatever it is; 0 for a lone lead byte.
      if (p + 1 < kColumns) columns[p + 1] = in[1];
      p += 2;
      if (in[1] == '\0') {
        if (p >= kColumns) tooLong();
        break;
      }
      in += 2;
    } else if (c == 0x08 || c == 0x1a) {
      --p;
      ++in;
    } else if (c == '\t') {
      int stop = (p / 8) * 8 + 8;
      columns[p] = '\t';
      for (int q = p + 1; q < stop && q < kColumns; ++q) columns[q] = 0;
      p = stop;
      ++in;
    } else {
      columns[p++] = char(c);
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
  // Up to a tab no column runs ahead of the byte read, so the line itself
  // holds its columns: the bytes before the first backspace stay where
  // they are, and the rest is cleaned in place.
  int p = 0;
  const char* in = line;
  while (*in && *in != '\t') {
    unsigned char c = static_cast<unsigned char>(*in);
    if (isLeadByte(c)) {
      char partner = in[1];
      line[p] = char(c);
      if (p + 1 < kColumns) line[p + 1] = partner;
      p += 2;
      if (partner == '\0') {
        // A lone lead byte: the line ends after it, where its partner went.
        if (p >= kColumns) tooLong();
        return size_t(p - 1);
      }
      in += 2;
    } else if (c == 0x08 || c == 0x1a) {
      --p;
      ++in;
    } else {
      line[p++] = char(c);
      ++in;
    }
    if (p < 0) p = 0;
    else if (p >= kColumns) tooLong();
  }
  if (*in == '\0') {
    line[p] = '\0';
    return size_t(p);
  }
  // A tab: its empty columns need room of their own.
  std::memcpy(columns, line, size_t(p));
  p = intoColumns(in, p);
  int out = 0;
  for (int q = 0; q < p; ++q)
    if (columns[q]) line[out++] = columns[q];
  line[out] = '\0';
  return size_t(out);
}
