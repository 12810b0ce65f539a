// Shift-JIS text: a lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it
// are one character; any other byte is a character by itself. Comparisons
// go character by character, a double-byte character counting as
// lead * 256 + trail; a lead byte right before the NUL ends the text.
#pragma once
#include <cstddef>

inline bool isLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

/// A byte that can stand second in a double-byte character.
inline bool isTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7e) || (c >= 0x80 && c <= 0xfc);
}

/// The character that begins at `p` (lead * 256 + trail for a double-byte
/// one), or 0 at the end of the text.
inline unsigned characterAt(const char* p) {
  auto c = static_cast<unsigned char>(p[0]);
  if (!isLeadByte(c)) return c;
  auto trail = static_cast<unsigned char>(p[1]);
  return trail ? c * 256u + trail : 0;
}

/// Number of characters in `text`.
int jstrlen(const char* text);

/// What jstrncmp computes, over at most `count` characters.
int compareCharacters(const char* a, const char* b, long count);

/// What jstrcmp computes.
int compareTexts(const char* a, const char* b);

/// 0, -1 or 1 by the characters that begin at `a` and `b`. Two texts that
/// agree on every byte before them stand at the same place in their
/// characters, so these decide; two unequal first bytes decide at once,
/// inline, where most comparisons of a line with a text end.
inline int orderOfFirst(const char* a, const char* b) {
  unsigned ca = characterAt(a), cb = characterAt(b);
  return ca == cb ? 0 : ca < cb ? -1 : 1;
}

/// 0 when equal, else -1 or 1 by the first unequal character.
inline int jstrcmp(const char* a, const char* b) {
  if (a[0] != b[0]) return orderOfFirst(a, b);
  return compareTexts(a, b);
}

/// As jstrcmp over at most `count` characters.
inline int jstrncmp(const char* a, const char* b, int count) {
  if (count > 0 && a[0] != b[0]) return orderOfFirst(a, b);
  return compareCharacters(a, b, count);
}
