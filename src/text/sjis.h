// Shift-JIS text: a lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it
// are one character; any other byte is a character by itself. Comparisons
// go character by character, a double-byte character counting as
// lead * 256 + trail; a lead byte right before the NUL ends the text.
#pragma once

inline bool isLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

/// A byte that can stand second in a double-byte character.
inline bool isTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7e) || (c >= 0x80 && c <= 0xfc);
}

/// Number of characters in `text`.
int jstrlen(const char* text);

/// 0 when equal, else -1 or 1 by the first unequal character.
int jstrcmp(const char* a, const char* b);

/// As jstrcmp over at most `count` characters.
int jstrncmp(const char* a, const char* b, int count);
