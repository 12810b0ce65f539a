// Passing over host text that no line test wants, on each vector path the
// processor offers (cpu_paths.h), all stopping at the same lines.
#include "text/line_starts.h"

#include <cstring>

#include "text/cpu_paths.h"
#include "text/line_finder.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
uint64_t bytesBelow(int n) { return n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1; }

// Bit 7 of each zero byte of x; exact for the lowest, which is all we use.
uint64_t zeroBytes(uint64_t x) { return (x - 0x0101010101010101u) & ~x & 0x8080808080808080u; }

bool matchesOne(const LineBeginnings& set, unsigned char first, uint64_t word, uint64_t known) {
  for (int i = set.from[first], end = i + set.count[first]; i < end; ++i)
    if (((word ^ set.values[i]) & set.masks[i] & known) == 0) return true;
  return false;
}

// Whether the line whose bytes in the buffer begin at p (eight of them
// there) may begin as one of `set` once read. Up to the first CR, LF or NUL
// the bytes are as read; an LF, or a CR before one, ends the line there;
// after a lone CR or a NUL the bytes are not known and may be anything.
bool mayBeginAsOneOf(const LineBeginnings& set, const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  const uint64_t breaks = zeroBytes(word) | zeroBytes(word ^ 0x0d0d0d0d0d0d0d0du) | zeroBytes(word ^ 0x0a0a0a0a0a0a0a0au);
  uint64_t known = ~uint64_t(0);
  if (breaks != 0) {
    const int at = __builtin_ctzll(breaks) / 8;
    if (p[at] == '\n')
      word &= bytesBelow(at + 1);
    else if (p[at] == '\r' && at < 7 && p[at + 1] == '\n')
      word = (word & bytesBelow(at)) | uint64_t('\n') << (8 * at);
    else if (at == 0)
      return true;
    else
      known = bytesBelow(at);
  }
  return matchesOne(set, static_cast<unsigned char>(word), word, known);
}

// A line start where passing over must end.
bool stopsAt(const LineBeginnings& set, const char* buf, size_t at, size_t fill) {
  return set.stops[static_cast<unsigned char>(buf[at])] && (fill - at < 8 || mayBeginAsOneOf(set, buf + at));
}

// Line by line through the line ends of each 64-byte window.
size_t passOverPlain(const char* buf, size_t at, size_t fill, const LineBeginnings& set) {
  while (fill - at >= 64 && !stopsAt(set, buf, at, fill)) {
    uint64_t ends = lineEndsIn64(buf + at);
    if (ends == 0) break;  // a long line
    const size_t window = at;
    do {
      at = window + size_t(__builtin_ctzll(ends)) + 1;
      ends &= ends - 1;
    } while (ends != 0 && at < fill && !stopsAt(set, buf, at, fill));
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
[[gnu::target("avx2")]] size_t passOverAvx2(const char* buf, size_t at, size_t fill, const LineBeginnings& set) {
  const __m256i low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set.byLow)));
  const __m256i high = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set.byHigh)));
  size_t lineStart = at;
  uint64_t startsHere = 1;  // 1 when the window begins a line
  for (size_t window = at; fill - window >= 64; window += 64) {
    const Look a = look32(buf + window, low, high), b = look32(buf + window + 32, low, high);
    const uint64_t ends = a.ends | uint64_t(b.ends) << 32;
    if (ends == 0) break;  // a line that may be long
    for (uint64_t stopping = (ends << 1 | startsHere) & (a.stops | uint64_t(b.stops) << 32); stopping != 0;
         stopping &= stopping - 1) {
      const size_t start = window + size_t(__builtin_ctzll(stopping));
      if (fill - start < 8 || mayBeginAsOneOf(set, buf + start)) return start;
    }
    lineStart = window + size_t(64 - __builtin_clzll(ends));  // just after the window's last LF
    startsHere = ends >> 63;
  }
  return lineStart;
}

#define SNIPWELL_AVX512 gnu::target("avx512f,avx512bw,avx512vbmi")

// One of a line's first bytes through its whole 256-byte table: vpermi2b
// looks up the low seven bits in each half, and the top bit picks the half.
struct Table {
  __m512i quarters[4];
};
[[SNIPWELL_AVX512]] inline Table loadTable(const unsigned char* t) {
  return {{_mm512_load_si512(t), _mm512_load_si512(t + 64), _mm512_load_si512(t + 128), _mm512_load_si512(t + 192)}};
}
[[SNIPWELL_AVX512]] inline __m512i lookUp(const Table& t, __m512i v) {
  const __m512i low = _mm512_permutex2var_epi8(t.quarters[0], v, t.quarters[1]);
  const __m512i high = _mm512_permutex2var_epi8(t.quarters[2], v, t.quarters[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

// As passOverAvx2, a whole window to a vector, and the line starts that
// stop are the few whose first four bytes may begin as wanted (`near`),
// not all that begin with a first byte wanted: most need no closer look.
[[SNIPWELL_AVX512]] size_t passOverAvx512(const char* buf, size_t at, size_t fill, const LineBeginnings& set) {
  const Table near[4] = {loadTable(set.near[0]), loadTable(set.near[1]), loadTable(set.near[2]), loadTable(set.near[3])};
  const __m512i all = _mm512_set1_epi8(-1);
  size_t lineStart = at;
  uint64_t startsHere = 1;  // 1 when the window begins a line
  // Each window looks three bytes past its end.
  for (size_t window = at; fill - window >= 67; window += 64) {
    const char* p = buf + window;
    const __m512i v = _mm512_loadu_si512(p);
    const uint64_t ends = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
    if (ends == 0) break;  // a line that may be long
    const __m512i first = lookUp(near[0], v);
    const __m512i second = lookUp(near[1], _mm512_loadu_si512(p + 1));
    const __m512i third = lookUp(near[2], _mm512_loadu_si512(p + 2));
    const __m512i fourth = lookUp(near[3], _mm512_loadu_si512(p + 3));
    // After a CR, LF or NUL the later bytes fit anything.
    const __mmask64 unknown2 = _mm512_movepi8_mask(second), unknown3 = unknown2 | _mm512_movepi8_mask(third);
    const __m512i fits = _mm512_ternarylogic_epi64(first, second, _mm512_mask_mov_epi8(third, unknown2, all), 0x80);
    const uint64_t mayStop = _mm512_test_epi8_mask(_mm512_and_si512(fits, _mm512_mask_mov_epi8(fourth, unknown3, all)),
                                                   _mm512_set1_epi8(0x7f));
    for (uint64_t stopping = (ends << 1 | startsHere) & mayStop; stopping != 0; stopping &= stopping - 1) {
      const size_t start = window + size_t(__builtin_ctzll(stopping));
      if (fill - start < 8 || mayBeginAsOneOf(set, buf + start)) return start;
    }
    lineStart = window + size_t(64 - __builtin_clzll(ends));  // just after the window's last LF
    startsHere = ends >> 63;
  }
  return lineStart;
}
#endif

}  // namespace

bool beginsAsOneOf(const LineBeginnings& set, const char* line, size_t length) {
  if (length == 0) return false;
  uint64_t word = 0;
  std::memcpy(&word, line, length < 8 ? length : 8);
  return matchesOne(set, static_cast<unsigned char>(line[0]), word, ~uint64_t(0));
}

size_t passOverLines(const char* buffer, size_t at, size_t fill, const LineBeginnings& set) {
#if defined(__x86_64__)
  CpuPath path = cpuPath();
  if (path == CpuPath::Avx512Vbmi) return passOverAvx512(buffer, at, fill, set);
  if (path >= CpuPath::Avx2) return passOverAvx2(buffer, at, fill, set);
#endif
  return passOverPlain(buffer, at, fill, set);
}
