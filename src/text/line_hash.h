// A 64-bit hash of one line's bytes, and of a run of lines, so that a note
// file's text can be held as a few words a line and compared with the lines
// a log shows. Not for secrets: two lines that differ give different values
// but for a chance of one in 2^64.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace line_hash_detail {
inline uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}
}  // namespace line_hash_detail

/// The hash of `length` bytes of a line (or of a piece of one).
inline uint64_t lineHash(const char* line, size_t length) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (length * 0xC2B2AE3D27D4EB4Full);
  size_t at = 0;
  for (; at + 8 < length; at += 8) {
    uint64_t word;
    std::memcpy(&word, line + at, 8);
    h = (h ^ word) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  // The last one to eight bytes, read as loads that may overlap what came
  // before (the length tells such lines apart): a copy of a length known
  // only here would be a call for every line.
  uint64_t tail = 0;
  if (length >= 8) {
    std::memcpy(&tail, line + length - 8, 8);
  } else if (length >= 4) {
    uint32_t first, last;
    std::memcpy(&first, line, 4);
    std::memcpy(&last, line + length - 4, 4);
    tail = first | uint64_t(last) << 32;
  } else if (length > 0) {
    tail = uint64_t(uint8_t(line[0])) | uint64_t(uint8_t(line[length / 2])) << 8 |
           uint64_t(uint8_t(line[length - 1])) << 16;
  }
  return line_hash_detail::mix(h ^ tail);
}

/// The hash of a run of lines so far, `run`, followed by a line hashed
/// as lineHash hashes it. A run begins at 0.
inline uint64_t addLineHash(uint64_t run, uint64_t line) {
  return line_hash_detail::mix(run * 0x9E3779B185EBCA87ull + line);
}
