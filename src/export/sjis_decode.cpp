// Filling the Shift-JIS table from the system's converter (CP932), once
// per export.
#include "export/sjis_decode.h"

#include "text/charset.h"
#include "text/sjis.h"

namespace {
void fill(Utf8Char& c, const unsigned char* bytes, size_t len) {
  c.len = static_cast<unsigned char>(cp932Character(bytes, len, c.bytes));
}
}  // namespace

bool loadSjisTable(SjisTable& table) {
  if (!openCp932()) return false;
  for (int b = 0; b < 256; ++b) {
    unsigned char byte = static_cast<unsigned char>(b);
    if (!isLeadByte(byte)) fill(table.singles[b], &byte, 1);
  }
  for (int lead = 0x81; lead <= 0xfc; ++lead) {
    if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      fill(table.doubles[sjisLeadIndex(pair[0])][trail], pair, 2);
    }
  }
  return true;
}
