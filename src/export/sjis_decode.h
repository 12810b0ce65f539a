// Shift-JIS to UTF-8 by a table that the system's converter (CP932) fills
// once: the conversion is the system's, and a character costs one look-up.
#pragma once
#include <cstddef>

struct Utf8Char {
  char bytes[4];
  unsigned char len;  ///< 0: the bytes are no character
};

/// Every character of Shift-JIS, as the system's converter gives it.
struct SjisTable {
  static constexpr int kLeads = (0x9f - 0x81 + 1) + (0xfc - 0xe0 + 1);
  Utf8Char singles[256];          ///< of the bytes that are no lead byte
  Utf8Char doubles[kLeads][256];  ///< of each lead byte and the byte after it
};

/// Fills `table`; false when the system cannot convert CP932.
bool loadSjisTable(SjisTable& table);

/// The character of a single byte that is not a lead byte.
inline const Utf8Char& sjisSingle(const SjisTable& table, unsigned char byte) { return table.singles[byte]; }

/// Where a lead byte's characters are in SjisTable::doubles.
inline int sjisLeadIndex(unsigned char lead) { return lead <= 0x9f ? lead - 0x81 : lead - 0xe0 + (0x9f - 0x81 + 1); }

/// The character of a lead byte and the byte after it.
inline const Utf8Char& sjisDouble(const SjisTable& table, unsigned char lead, unsigned char trail) {
  return table.doubles[sjisLeadIndex(lead)][trail];
}

/// U+FFFD, shown for bytes that are no character.
inline constexpr char kReplacement[] = "\xef\xbf\xbd";
