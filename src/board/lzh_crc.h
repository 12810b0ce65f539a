// The CRC-16 of LHA archives: polynomial 0xA001 (x^16+x^15+x^2+1, taken
// bit-reversed), starting at 0. It guards a member's original bytes and a
// level 2 header.
#pragma once
#include <cstddef>
#include <cstdint>

/// The CRC of `size` bytes, continuing from `crc` (0 to begin).
uint16_t lzhCrc16(const unsigned char* bytes, size_t size, uint16_t crc = 0);
