// The out-of-line halves of the Shift-JIS text functions: the header settles
// most comparisons on their first byte, and only texts that begin alike
// come here to be walked to the character that decides.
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

int compareTexts(const char* a, const char* b) {
  // The bytes alone first, as far as they agree.
  size_t i = 0;
  while (a[i] == b[i] && a[i] != '\0') ++i;
  if (a[i] == b[i]) return 0;
  // Which character holds the first unequal byte: a byte that is no lead
  // byte ends a character, and the lead-range bytes after it pair up.
  size_t leads = 0;
  while (leads < i && isLeadByte(static_cast<unsigned char>(a[i - leads - 1]))) ++leads;
  size_t start = leads % 2 == 0 ? i : i - 1;
  return orderOfFirst(a + start, b + start);
}
