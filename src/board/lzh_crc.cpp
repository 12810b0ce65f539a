// The LHA CRC-16, a byte at a time through a table made at compile time.
#include "board/lzh_crc.h"

#include <array>

namespace {
constexpr std::array<uint16_t, 256> makeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xA001 : r >> 1;
    table[i] = uint16_t(r);
  }
  return table;
}
constexpr std::array<uint16_t, 256> kTable = makeTable();
}  // namespace

uint16_t lzhCrc16(const unsigned char* bytes, size_t size, uint16_t crc) {
  for (size_t i = 0; i < size; ++i) crc = uint16_t(kTable[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8));
  return crc;
}
