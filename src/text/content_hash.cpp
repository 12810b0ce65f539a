// The content hash the ledger knows logs by: its steps on each vector path
// the processor offers (cpu_paths.h), all giving the same value.
#include "text/content_hash.h"

#include <cstring>

#include "text/cpu_paths.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
constexpr uint64_t kPrime32 = 0x9E3779B1u;
constexpr uint64_t kPrime64a = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime64b = 0xC2B2AE3D27D4EB4Full;
// Sixteen steps of 64 bytes make 1024 bytes between stirs. The vector paths and the plain one all
// count by this, and changing it changes every hash value.
constexpr unsigned kStripesPerStir = 16;

// Moves the seed on by a fixed odd amount, then mixes a copy of it, so successive calls on one
// seed give a repeatable run of keys.
constexpr uint64_t splitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Lane j of step s uses key s + j, so that equal steps at different places
// add differently.
struct Keys {
  // A step reads eight keys from its stripe on, so stripe 15 reaches key 22; the last eight, 24 to
  // 31, are left for stirring.
  uint64_t k[kStripesPerStir + 8 + 8];
};
constexpr Keys kKeys = [] {
  Keys keys{};
  uint64_t seed = 0x536E6970;  // any fixed value; stored hashes depend on it
  for (uint64_t& k : keys.k) k = splitMix(seed);
  return keys;
}();
const uint64_t* const kStirKeys = kKeys.k + kStripesPerStir + 8;

// Copies rather than casts, because the caller's bytes may begin at any address.
uint64_t load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;  // little-endian hosts; a big-endian one would give other values
}

// The shift brings each lane's top bits down before the multiply, which carries only upward. It
// works on lanes in memory, so a vector path must store its registers first and load them again
// afterwards.
void stir(uint64_t* lanes) {
  for (int j = 0; j < 8; ++j) {
    uint64_t a = lanes[j];
    a ^= a >> 47;
    a ^= kStirKeys[j];
    lanes[j] = a * kPrime32;
  }
}

// Each step: lane j += lo32(d^k) * hi32(d^k) + the data of its neighbour.
void stepsPlain(uint64_t* lanes, const unsigned char* p, size_t steps, unsigned& stripe) {
  for (; steps > 0; --steps, p += 64) {
    const uint64_t* key = kKeys.k + stripe;
    uint64_t d[8];
    for (int j = 0; j < 8; ++j) d[j] = load64(p + 8 * j);
    for (int j = 0; j < 8; ++j) {
      uint64_t k = d[j] ^ key[j];
      // Lanes pair as 0 with 1, 2 with 3 and so on. When half of the keyed word is zero the
      // product is zero, but the data still reaches the neighbour's lane.
      lanes[j] += (k & 0xffffffffu) * (k >> 32) + d[j ^ 1];
    }
    // The count belongs to the caller and lasts between calls, so stirs fall at the same bytes
    // however the input is cut up.
    if (++stripe == kStripesPerStir) {
      stir(lanes);
      stripe = 0;
    }
  }
}

#if defined(__x86_64__)
void stepsSse2(uint64_t* lanes, const unsigned char* p, size_t steps, unsigned& stripe) {
  __m128i acc[4];
  for (int i = 0; i < 4; ++i) acc[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes) + i);
  for (; steps > 0; --steps, p += 64) {
    const uint64_t* key = kKeys.k + stripe;
    for (int i = 0; i < 4; ++i) {
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + i);
      __m128i k = _mm_xor_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key) + i));
      // The shuffle moves the high 32 bits of each lane into the low half, the only half the
      // multiply reads.
      __m128i product = _mm_mul_epu32(k, _mm_shuffle_epi32(k, 0x31));
      // 0x4E swaps the two 64-bit halves, which gives each lane its neighbour's data, as d[j ^ 1]
      // does in the plain path.
      acc[i] = _mm_add_epi64(acc[i], _mm_add_epi64(product, _mm_shuffle_epi32(d, 0x4E)));
    }
    if (++stripe == kStripesPerStir) {
      for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes) + i, acc[i]);
      stir(lanes);
      for (int i = 0; i < 4; ++i) acc[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes) + i);
      stripe = 0;
    }
  }
  for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes) + i, acc[i]);
}

[[gnu::target("avx2")]] void stepsAvx2(uint64_t* lanes, const unsigned char* p, size_t steps, unsigned& stripe) {
  __m256i acc[2];
  for (int i = 0; i < 2; ++i) acc[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes) + i);
  for (; steps > 0; --steps, p += 64) {
    const uint64_t* key = kKeys.k + stripe;
    for (int i = 0; i < 2; ++i) {
      __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p) + i);
      __m256i k = _mm256_xor_si256(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key) + i));
      __m256i product = _mm256_mul_epu32(k, _mm256_shuffle_epi32(k, 0x31));
      // This shuffle stays within each 128-bit half, so the lanes pair as they do in SSE2.
      acc[i] = _mm256_add_epi64(acc[i], _mm256_add_epi64(product, _mm256_shuffle_epi32(d, 0x4E)));
    }
    if (++stripe == kStripesPerStir) {
      for (int i = 0; i < 2; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes) + i, acc[i]);
      stir(lanes);
      for (int i = 0; i < 2; ++i) acc[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes) + i);
      stripe = 0;
    }
  }
  for (int i = 0; i < 2; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes) + i, acc[i]);
}

[[gnu::target("avx512f,avx512bw")]] void stepsAvx512(uint64_t* lanes, const unsigned char* p, size_t steps,
                                                    unsigned& stripe) {
  __m512i acc = _mm512_loadu_si512(lanes);
  for (; steps > 0; --steps, p += 64) {
    __m512i d = _mm512_loadu_si512(p);
    __m512i k = _mm512_xor_si512(d, _mm512_loadu_si512(kKeys.k + stripe));
    __m512i product = _mm512_mul_epu32(k, _mm512_shuffle_epi32(k, _MM_PERM_ENUM(0x31)));
    acc = _mm512_add_epi64(acc, _mm512_add_epi64(product, _mm512_shuffle_epi32(d, _MM_PERM_ENUM(0x4E))));
    if (++stripe == kStripesPerStir) {
      _mm512_storeu_si512(lanes, acc);
      stir(lanes);
      acc = _mm512_loadu_si512(lanes);
      stripe = 0;
    }
  }
  _mm512_storeu_si512(lanes, acc);
}
#endif

using Steps = void (*)(uint64_t*, const unsigned char*, size_t, unsigned&);

// The wider AVX-512 choice also lands on stepsAvx512, which needs only F and BW.
Steps stepsFor(CpuPath path) {
#if defined(__x86_64__)
  if (path >= CpuPath::Avx512) return stepsAvx512;
  if (path == CpuPath::Avx2) return stepsAvx2;
  if (path == CpuPath::Sse2) return stepsSse2;
#else
  (void)path;
#endif
  return stepsPlain;
}

// Xors both halves of the full 128-bit product, so the high bits of the multiply count too.
uint64_t fold(uint64_t a, uint64_t b) {
  unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return uint64_t(product) ^ uint64_t(product >> 64);
}

uint64_t avalanche(uint64_t h) {
  h ^= h >> 37;
  h *= 0x165667919E3779F9ull;
  return h ^ (h >> 32);
}
}  // namespace

// Must come before the first addToHash, since the lanes have no starting value of their own.
void startHash(ContentHash& hash) {
  for (int j = 0; j < 8; ++j) hash.lanes[j] = j % 2 ? kPrime64b * uint64_t(j) : kPrime64a + uint64_t(j);
  hash.heldLen = 0;
  hash.stripe = 0;
  hash.total = 0;
}

void addToHash(ContentHash& hash, const void* data, size_t len) {
  const Steps steps = stepsFor(cpuPath());
  const unsigned char* p = static_cast<const unsigned char*>(data);
  hash.total += len;
  if (hash.heldLen > 0) {
    // With 10 bytes held and 100 fed, 54 complete the held step and the other 46 are held in turn.
    size_t take = 64 - hash.heldLen < len ? 64 - hash.heldLen : len;
    std::memcpy(hash.held + hash.heldLen, p, take);
    hash.heldLen += take;
    p += take;
    len -= take;
    // Still short of a step: going on would reset heldLen to 0 and lose the bytes held.
    if (hash.heldLen < 64) return;
    steps(hash.lanes, hash.held, 1, hash.stripe);
    hash.heldLen = 0;
  }
  size_t count = len / 64;
  if (count > 0) steps(hash.lanes, p, count, hash.stripe);
  std::memcpy(hash.held, p + count * 64, len % 64);
  hash.heldLen = len % 64;
}

uint64_t hashValue(const ContentHash& hash) {
  uint64_t lanes[8];
  std::memcpy(lanes, hash.lanes, sizeof lanes);
  // The last bytes, zero-filled: the length below tells them from zeros.
  unsigned char last[64] = {};
  std::memcpy(last, hash.held, hash.heldLen);
  unsigned stripe = hash.stripe;
  // Runs even when nothing is held, on 64 zeros, and works on copies of the lanes and stripe so
  // that the caller's state stays as it was.
  stepsPlain(lanes, last, 1, stripe);
  uint64_t h = hash.total * kPrime64a;
  for (int j = 0; j < 8; j += 2) h += fold(lanes[j] ^ kKeys.k[j + 3], lanes[j + 1] ^ kKeys.k[j + 11]);
  return avalanche(h);
}
