// Compressing to -lh5-. Two steps: a greedy-with-one-step-lazy LZSS parse
// through hash chains, then each block of tokens written with the block
// layout every LHA decoder reads:
//   16 bits   number of tokens in the block
//   T lengths the code lengths of the "length of a length" code (19
//             symbols, 5-bit count, 3 bits each, 7 and up in unary), after
//             the third a 2-bit run of zeros
//   C lengths the literal/length code's lengths (510 symbols, 9-bit count),
//             each a T code: 0 one zero, 1 a run of 3-18 zeros (4 bits),
//             2 a run of 20 and more (9 bits), k+2 the length k
//   P lengths the distance code's lengths (14 symbols, 4-bit count), as T
//   tokens    C code; for a match (C >= 256, length C-253) the P code of the
//             distance's bit count and that many bits less one
// A code of one symbol is written as a count 0 and the symbol, and then
// costs no bits per token. Codes are canonical (shorter first, then by
// symbol) and at most 16 bits long, bits most significant first.
#include "board/lh5_encoder.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <vector>

namespace {
constexpr size_t kWindow = size_t(1) << 13;
constexpr size_t kMaxDistance = kWindow - 1;  // one short of the ring: no decoder reads the slot it writes
constexpr size_t kMinMatch = 3, kMaxMatch = 256;
constexpr int kChars = 256 + int(kMaxMatch - kMinMatch + 1);  // 510
constexpr int kPositions = 14, kLengthCodes = 19;
constexpr int kCharBits = 9, kPositionBits = 4, kLengthBits = 5;
constexpr int kMaxCodeBits = 16;
// A block's token count is 16 bits; smaller blocks follow the text's
// changes, and a note is short.
constexpr size_t kBlockTokens = 16384;
// Chains longer than this cost time for little: notes repeat in lines.
constexpr int kMaxChain = 256;
constexpr size_t kLazyBelow = 64;  // a match this long is taken at once
constexpr int kHashBits = 15;

struct Token {
  uint16_t code;      ///< a byte, or 256 + length - 3
  uint16_t distance;  ///< distance - 1, for a match
};

class BitSink {
 public:
  explicit BitSink(std::string& out) : out_(out) {}
  void put(int bits, unsigned value) {
    if (bits == 0) return;
    acc_ = (acc_ << bits) | (value & ((1u << bits) - 1));
    count_ += bits;
    while (count_ >= 8) {
      count_ -= 8;
      out_ += char((acc_ >> count_) & 0xff);
    }
    acc_ &= (1u << count_) - 1;
  }
  void flush() {
    if (count_ > 0) out_ += char((acc_ << (8 - count_)) & 0xff);
    acc_ = 0, count_ = 0;
  }

 private:
  std::string& out_;
  uint32_t acc_ = 0;
  int count_ = 0;
};

int bitLength(unsigned v) {
  int n = 0;
  for (; v; v >>= 1) ++n;
  return n;
}

// Huffman code lengths of at most kMaxCodeBits; the frequencies are halved
// until the tree is shallow enough, which keeps the code complete.
// Returns how many symbols are used; with fewer than 2 no lengths are set.
int codeLengths(const uint32_t* freq, int n, uint8_t* len) {
  std::fill(len, len + n, 0);
  std::vector<uint64_t> weight;
  std::vector<int> symbol;
  for (int i = 0; i < n; ++i)
    if (freq[i]) weight.push_back(freq[i]), symbol.push_back(i);
  int used = int(symbol.size());
  if (used < 2) return used;
  for (;;) {
    std::vector<uint64_t> w(weight);
    std::vector<int> parent(2 * used - 1, -1);
    using Entry = std::pair<uint64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    for (int i = 0; i < used; ++i) heap.push({w[i], i});
    int next = used;
    while (heap.size() > 1) {
      Entry a = heap.top();
      heap.pop();
      Entry b = heap.top();
      heap.pop();
      parent[a.second] = parent[b.second] = next;
      heap.push({a.first + b.first, next++});
    }
    std::vector<int> depth(next, 0);
    int deepest = 0;
    for (int i = next - 2; i >= 0; --i) {  // a parent comes after its children
      depth[i] = depth[parent[i]] + 1;
      if (i < used) deepest = std::max(deepest, depth[i]);
    }
    if (deepest <= kMaxCodeBits) {
      for (int i = 0; i < used; ++i) len[symbol[i]] = uint8_t(depth[i]);
      return used;
    }
    for (uint64_t& x : weight) x = (x + 1) / 2;
  }
}

void canonicalCodes(const uint8_t* len, int n, uint16_t* code) {
  unsigned count[kMaxCodeBits + 1] = {};
  for (int i = 0; i < n; ++i) ++count[len[i]];
  unsigned start[kMaxCodeBits + 2] = {};
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) start[bits + 1] = (start[bits] + count[bits]) << 1;
  for (int i = 0; i < n; ++i) code[i] = len[i] ? uint16_t(start[len[i]]++) : 0;
}

int firstUsed(const uint32_t* freq, int n) {
  for (int i = 0; i < n; ++i)
    if (freq[i]) return i;
  return 0;
}

int trimmed(const uint8_t* len, int n) {
  while (n > 0 && len[n - 1] == 0) --n;
  return n;
}

// The T symbols that code the C lengths (see the top of the file); calls
// `emit(symbol, extraBits, extra)` for each.
template <class Emit>
void runLengthC(const uint8_t* cLen, Emit emit) {
  int n = trimmed(cLen, kChars);
  for (int i = 0; i < n;) {
    int k = cLen[i++];
    if (k != 0) {
      emit(k + 2, 0, 0);
      continue;
    }
    int zeros = 1;
    while (i < n && cLen[i] == 0) ++i, ++zeros;
    if (zeros <= 2) {
      for (int z = 0; z < zeros; ++z) emit(0, 0, 0);
    } else if (zeros <= 18) {
      emit(1, 4, unsigned(zeros - 3));
    } else if (zeros == 19) {
      emit(0, 0, 0);
      emit(1, 4, 15u);
    } else {
      emit(2, kCharBits, unsigned(zeros - 20));
    }
  }
}

void writeLengths(BitSink& bits, const uint8_t* len, int n, int countBits, int special) {
  n = trimmed(len, n);
  bits.put(countBits, unsigned(n));
  for (int i = 0; i < n;) {
    int k = len[i++];
    if (k <= 6) bits.put(3, unsigned(k));
    else bits.put(k - 3, (1u << (k - 3)) - 2);  // 7 as "111", then a 1 per step and a 0
    if (i == special) {
      int from = i;
      while (i < 6 && i < n && len[i] == 0) ++i;
      bits.put(2, unsigned(i - from));
    }
  }
}

void sendBlock(BitSink& bits, const Token* tokens, size_t count) {
  uint32_t cFreq[kChars] = {}, pFreq[kPositions] = {};
  for (size_t i = 0; i < count; ++i) {
    ++cFreq[tokens[i].code];
    if (tokens[i].code >= 256) ++pFreq[bitLength(tokens[i].distance)];
  }
  uint8_t cLen[kChars], pLen[kPositions], tLen[kLengthCodes];
  uint16_t cCode[kChars], pCode[kPositions], tCode[kLengthCodes];
  bits.put(16, unsigned(count));

  if (codeLengths(cFreq, kChars, cLen) >= 2) {
    canonicalCodes(cLen, kChars, cCode);
    uint32_t tFreq[kLengthCodes] = {};
    runLengthC(cLen, [&](int s, int, unsigned) { ++tFreq[s]; });
    if (codeLengths(tFreq, kLengthCodes, tLen) >= 2) {
      canonicalCodes(tLen, kLengthCodes, tCode);
      writeLengths(bits, tLen, kLengthCodes, kLengthBits, 3);
    } else {
      std::fill(tLen, tLen + kLengthCodes, 0);
      bits.put(kLengthBits, 0);
      bits.put(kLengthBits, unsigned(firstUsed(tFreq, kLengthCodes)));
    }
    int n = trimmed(cLen, kChars);
    bits.put(kCharBits, unsigned(n));
    runLengthC(cLen, [&](int s, int extraBits, unsigned extra) {
      bits.put(tLen[s], tCode[s]);
      bits.put(extraBits, extra);
    });
  } else {
    std::fill(cLen, cLen + kChars, 0);
    bits.put(kLengthBits, 0);
    bits.put(kLengthBits, 0);
    bits.put(kCharBits, 0);
    bits.put(kCharBits, unsigned(firstUsed(cFreq, kChars)));
  }

  if (codeLengths(pFreq, kPositions, pLen) >= 2) {
    canonicalCodes(pLen, kPositions, pCode);
    writeLengths(bits, pLen, kPositions, kPositionBits, -1);
  } else {
    std::fill(pLen, pLen + kPositions, 0);
    bits.put(kPositionBits, 0);
    bits.put(kPositionBits, unsigned(firstUsed(pFreq, kPositions)));
  }

  for (size_t i = 0; i < count; ++i) {
    const Token& t = tokens[i];
    bits.put(cLen[t.code], cCode[t.code]);
    if (t.code < 256) continue;
    int p = bitLength(t.distance);
    bits.put(pLen[p], pCode[p]);
    if (p > 1) bits.put(p - 1, t.distance);
  }
}

// Hash chains over the last window: `head` the latest position of each
// 3-byte hash, `prev` (a ring of the window's size) the one before.
class MatchFinder {
 public:
  MatchFinder(const unsigned char* data, size_t size)
      : data_(data), size_(size), head_(size_t(1) << kHashBits, -1), prev_(kWindow, -1) {}

  struct Match {
    size_t length = 0, distance = 0;
  };

  void insert(size_t pos) {
    if (pos + kMinMatch > size_) return;
    unsigned h = hash(pos);
    prev_[pos & (kWindow - 1)] = head_[h];
    head_[h] = int32_t(pos);
  }

  /// The longest earlier match at `pos` (not yet inserted).
  Match find(size_t pos) const {
    Match best;
    size_t limit = std::min(kMaxMatch, size_ - pos);
    if (limit < kMinMatch) return best;
    const unsigned char* here = data_ + pos;
    int32_t cand = head_[hash(pos)];
    for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
      size_t at = size_t(cand);
      if (pos - at > kMaxDistance) break;
      const unsigned char* there = data_ + at;
      if (there[best.length] == here[best.length] || best.length == 0) {
        size_t n = 0;
        while (n < limit && there[n] == here[n]) ++n;
        if (n > best.length) {
          best = {n, pos - at};
          if (n == limit) break;
        }
      }
      int32_t older = prev_[at & (kWindow - 1)];
      if (older >= cand) break;  // the ring slot was reused by a newer position
      cand = older;
    }
    if (best.length < kMinMatch) best = {};
    return best;
  }

 private:
  unsigned hash(size_t pos) const {
    return ((unsigned(data_[pos]) << 10) ^ (unsigned(data_[pos + 1]) << 5) ^ data_[pos + 2]) &
           ((1u << kHashBits) - 1);
  }
  const unsigned char* data_;
  size_t size_;
  std::vector<int32_t> head_, prev_;
};
}  // namespace

std::string compressLh5(const unsigned char* bytes, size_t size) {
  std::string out;
  if (size == 0) return out;
  BitSink bits(out);
  MatchFinder finder(bytes, size);
  std::vector<Token> block;
  block.reserve(kBlockTokens);
  auto emit = [&](Token t) {
    block.push_back(t);
    if (block.size() == kBlockTokens) sendBlock(bits, block.data(), block.size()), block.clear();
  };

  size_t pos = 0;
  MatchFinder::Match cur = finder.find(0);
  while (pos < size) {
    if (cur.length == 0) {
      emit({bytes[pos], 0});
      finder.insert(pos);
      cur = finder.find(++pos);
      continue;
    }
    finder.insert(pos);
    // One step lazy: a longer match at the next byte wins over this one.
    if (cur.length < kLazyBelow && pos + 1 < size) {
      MatchFinder::Match next = finder.find(pos + 1);
      if (next.length > cur.length) {
        emit({bytes[pos], 0});
        ++pos;
        cur = next;
        continue;
      }
    }
    emit({uint16_t(256 + cur.length - kMinMatch), uint16_t(cur.distance - 1)});
    for (size_t i = 1; i < cur.length; ++i) finder.insert(pos + i);
    pos += cur.length;
    cur = finder.find(pos);
  }
  if (!block.empty()) sendBlock(bits, block.data(), block.size());
  bits.flush();
  return out;
}
