// Decoding a whole site through iconv a character at a time would be slow,
// so the system's converter is asked once about each byte and byte pair,
// and the export only looks the answers up.
#include "export/sjis_decode.h"

#include "text/charset.h"
#include "text/sjis.h"

namespace {
void fill(Cp932& cp932, Utf8Char& c, const unsigned char* bytes, size_t len) {
  c.len = static_cast<unsigned char>(cp932Character(cp932, bytes, len, c.bytes));
}
}  // namespace

bool loadSjisTable(SjisTable& table) {
  Cp932 cp932;
  if (!openCp932(cp932)) return false;
  for (int b = 0; b < 256; ++b) {
    unsigned char byte = static_cast<unsigned char>(b);
    if (!isLeadByte(byte)) fill(cp932, table.singles[b], &byte, 1);
  }
  for (int lead = 0x81; lead <= 0xfc; ++lead) {
    if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      fill(cp932, table.doubles[sjisLeadIndex(pair[0])][trail], pair, 2);
    }
  }
  closeCp932(cp932);
  return true;
}
