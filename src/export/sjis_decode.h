// Shift-JIS to UTF-8 by a table that the system's converter (CP932) fills
// once: the conversion is the system's, and a character costs one look-up.
#pragma once
#include <cstddef>

struct Utf8Char {
  char bytes[4];
  unsigned char len;  ///< 0: the bytes are no character
};

/// Fills the table; false when the system cannot convert CP932.
bool loadSjisTable();

/// The character of a single byte that is not a lead byte.
const Utf8Char& sjisSingle(unsigned char byte);

/// The character of a lead byte and the byte after it.
const Utf8Char& sjisDouble(unsigned char lead, unsigned char trail);

/// U+FFFD, shown for bytes that are no character.
inline constexpr char kReplacement[] = "\xef\xbf\xbd";
