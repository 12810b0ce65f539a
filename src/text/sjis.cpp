#include "text/sjis.h"

// Both texts are walked at once while their bytes agree: two texts that
// agree on every byte before a place stand at the same place in their
// characters there, so the first unequal byte is in the character that
// decides.
int compareCharacters(const char* a, const char* b, long count) {
  for (; count > 0; --count) {
    auto c = static_cast<unsigned char>(*a);
    if (c != static_cast<unsigned char>(*b)) return orderOfFirst(a, b);
    if (c == 0) return 0;
    if (isLeadByte(c)) {
      if (a[1] != b[1]) return orderOfFirst(a, b);
      if (a[1] == 0) return 0;
      a += 2;
      b += 2;
    } else {
      ++a;
      ++b;
    }
  }
  return 0;
}

int jstrlen(const char* text) {
  int n = 0;
  for (; characterAt(text) != 0; ++n) text += isLeadByte(static_cast<unsigned char>(*text)) ? 2 : 1;
  return n;
}
