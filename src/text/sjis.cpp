#include "text/sjis.h"

namespace {
// The next character of `p`, or 0 at the end of the text.
unsigned nextChar(const char*& p) {
  unsigned c = static_cast<unsigned char>(*p);
  if (c == 0) return 0;
  if (isLeadByte(static_cast<unsigned char>(c))) {
    unsigned trail = static_cast<unsigned char>(p[1]);
    if (trail == 0) return 0;
    p += 2;
    return c * 256 + trail;
  }
  ++p;
  return c;
}
}  // namespace

int jstrlen(const char* text) {
  int n = 0;
  while (nextChar(text) != 0) ++n;
  return n;
}

int jstrncmp(const char* a, const char* b, int count) {
  for (int i = 0; i < count; ++i) {
    unsigned ca = nextChar(a);
    unsigned cb = nextChar(b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

int jstrcmp(const char* a, const char* b) {
  for (;;) {
    unsigned ca = nextChar(a);
    unsigned cb = nextChar(b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}
