// A fast 64-bit hash of a file's bytes, fed in pieces as the file is read,
// so that the ledger can know a log again without a read of its own. Eight
// 64-bit lanes take 64 bytes a step (SSE2; AVX2 or AVX-512 where the
// processor has them, cpu_paths.h; every path gives the same value), stirred every KiB;
// not for secrets.
#pragma once
#include <cstddef>
#include <cstdint>

struct ContentHash {
  uint64_t lanes[8];
  unsigned char held[64];  ///< the start of a step not yet whole
  size_t heldLen = 0;
  unsigned stripe = 0;     ///< steps taken since the last stir
  uint64_t total = 0;      ///< bytes fed
};

void startHash(ContentHash& hash);
void addToHash(ContentHash& hash, const void* data, size_t len);
/// The value of what was fed so far; feeding may go on after it.
uint64_t hashValue(const ContentHash& hash);
