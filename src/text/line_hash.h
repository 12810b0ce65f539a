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
  for (; at + 8 <= length; at += 8) {
    uint64_t word;
    std::memcpy(&word, line + at, 8);
    h = (h ^ word) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  if (at < length) std::memcpy(&tail, line + at, length - at);
  return line_hash_detail::mix(h ^ tail);
}

/// The hash of a run of lines so far, `run`, followed by a line hashed
/// as lineHash hashes it. A run begins at 0.
inline uint64_t addLineHash(uint64_t run, uint64_t line) {
  return line_hash_detail::mix(run * 0x9E3779B185EBCA87ull + line);
}
