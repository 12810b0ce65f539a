// Decoding a whole site through iconv a character at a time would be slow,
// so the system's converter is asked once about each byte and byte pair,
// and the export only looks the answers up.
#include "export/sjis_decode.h"

#include "text/charset.h"
#include "text/sjis.h"

namespace {
constexpr int kLeads = (0x9f - 0x81 + 1) + (0xfc - 0xe0 + 1);
Utf8Char singles[256];
Utf8Char doubles[kLeads][256];
bool loaded = false;

int leadIndex(unsigned char lead) { return lead <= 0x9f ? lead - 0x81 : lead - 0xe0 + (0x9f - 0x81 + 1); }

void fill(Cp932& cp932, Utf8Char& c, const unsigned char* bytes, size_t len) {
  c.len = static_cast<unsigned char>(cp932Character(cp932, bytes, len, c.bytes));
}
}  // namespace

bool loadSjisTable() {
  if (loaded) return true;
  Cp932 cp932;
  if (!openCp932(cp932)) return false;
  for (int b = 0; b < 256; ++b) {
    unsigned char byte = static_cast<unsigned char>(b);
    if (!isLeadByte(byte)) fill(cp932, singles[b], &byte, 1);
  }
  for (int lead = 0x81; lead <= 0xfc; ++lead) {
    if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      fill(cp932, doubles[leadIndex(pair[0])][trail], pair, 2);
    }
  }
  closeCp932(cp932);
  loaded = true;
  return true;
}

const Utf8Char& sjisSingle(unsigned char byte) { return singles[byte]; }

const Utf8Char& sjisDouble(unsigned char lead, unsigned char trail) { return doubles[leadIndex(lead)][trail]; }
