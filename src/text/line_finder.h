// Finding line ends in what was read from a text file, many bytes at a time:
// an LF, or a CR or NUL that reading drops. Log lines end in CR LF, so one
// scan finds both bytes; nearly every line is shorter than 64 bytes, so its
// end is found at the first look (SSE2 where there is one, else plain
// vectors). Inline: it runs for every line.
#pragma once
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// Bit i set when p[i] is an LF, a CR or a NUL, for the 16 bytes at p.
#if defined(__SSE2__)
inline uint64_t breaksIn16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  const __m128i hit = _mm_or_si128(ends, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  return unsigned(_mm_movemask_epi8(hit));
}
#else
inline uint64_t breaksIn16(const char* p) {
  typedef unsigned char Bytes __attribute__((vector_size(16)));
  Bytes v;
  std::memcpy(&v, p, 16);
  Bytes hit = (v == '\n') | (v == '\r') | (v == 0);
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= uint64_t(hit[i] & 1) << i;
  return bits;
}
#endif

/// Bit i set when p[i] is an LF, a CR or a NUL, for the 64 bytes at p.
inline uint64_t breaksIn64(const char* p) {
  return breaksIn16(p) | breaksIn16(p + 16) << 16 | breaksIn16(p + 32) << 32 | breaksIn16(p + 48) << 48;
}

/// Bit i set when p[i] is an LF, for the 64 bytes at p.
#if defined(__SSE2__)
inline uint64_t lineEndsIn64(const char* p) {
  const __m128i lf = _mm_set1_epi8('\n');
  uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    bits |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * i);
  }
  return bits;
}
#else
inline uint64_t lineEndsIn64(const char* p) {
  uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= uint64_t(p[i] == '\n') << i;
  return bits;
}
#endif

/// The first CR, LF or NUL in [p, end), or end. Bytes up to `readable` (what was
/// read) may be looked at; only a match before `end` counts.
inline const char* findBreak(const char* p, const char* end, const char* readable) {
  for (; p < end && readable - p >= 64; p += 64) {
    uint64_t hits = breaksIn64(p);
    if (hits == 0) continue;
    const char* at = p + __builtin_ctzll(hits);
    return at < end ? at : end;
  }
  if (p >= end) return end;
  while (p < end && *p != '\n' && *p != '\r' && *p != '\0') ++p;
  return p;
}
