#include "platform/line_starts.h"

#include <cstdint>

#include "platform/line_finder.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
// Line by line through the line ends of each 64-byte window.
size_t passOverPlain(const char* buf, size_t at, size_t fill, const FirstBytes& first) {
  auto stops = [&](char c) { return first.stops[static_cast<unsigned char>(c)]; };
  while (fill - at >= 64 && !stops(buf[at])) {
    uint64_t ends = lineEndsIn64(buf + at);
    if (ends == 0) break;  // a long line
    const size_t window = at;
    do {
      at = window + size_t(__builtin_ctzll(ends)) + 1;
      ends &= ends - 1;
    } while (ends != 0 && at < fill && !stops(buf[at]));
    if (ends != 0 || at >= fill) break;
  }
  return at;
}

#if defined(__x86_64__)
// For the 32 bytes at p: which are LFs, and which are stops, by the classes
// of their nibbles.
struct Look {
  uint32_t ends, stops;
};
[[gnu::target("avx2")]] inline Look look32(const char* p, __m256i low, __m256i high) {
  const __m256i nibble = _mm256_set1_epi8(0x0f);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i byLow = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
  const __m256i byHigh = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
  const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(byLow, byHigh), _mm256_setzero_si256());
  return {uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')))),
          ~uint32_t(_mm256_movemask_epi8(none))};
}

// Windows of 64 bytes one after the other: the stops among the line
// starts (the bytes after an LF) show in one mask, without a branch for
// each line, and no window waits for the one before it to be looked at. A
// line passed over ends in the window after the one it began in at the
// latest, so it is shorter than 128 bytes.
[[gnu::target("avx2")]] size_t passOverAvx2(const char* buf, size_t at, size_t fill, const FirstBytes& first) {
  const __m256i low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first.byLow)));
  const __m256i high = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first.byHigh)));
  if (fill - at < 64 || first.stops[static_cast<unsigned char>(buf[at])]) return at;
  size_t lineStart = at;
  uint64_t startsHere = 0;  // 1 when the window before ended in an LF
  for (size_t window = at; fill - window >= 64; window += 64) {
    const Look a = look32(buf + window, low, high), b = look32(buf + window + 32, low, high);
    const uint64_t ends = a.ends | uint64_t(b.ends) << 32;
    if (ends == 0) break;  // a line that may be long
    const uint64_t stopping = (ends << 1 | startsHere) & (a.stops | uint64_t(b.stops) << 32);
    if (stopping != 0) return window + size_t(__builtin_ctzll(stopping));
    lineStart = window + size_t(64 - __builtin_clzll(ends));  // just after the window's last LF
    startsHere = ends >> 63;
  }
  return lineStart;
}
#endif

using PassOver = size_t (*)(const char*, size_t, size_t, const FirstBytes&);

PassOver bestPassOver() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return passOverAvx2;
#endif
  return passOverPlain;
}


PassOver passOver = bestPassOver();
}  // namespace

size_t passOverLines(const char* buffer, size_t at, size_t fill, const FirstBytes& first) {
  return passOver(buffer, at, fill, first);
}

void usePlainPassOver(bool plain) { passOver = plain ? passOverPlain : bestPassOver(); }
