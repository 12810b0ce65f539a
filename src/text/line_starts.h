// Passing over the lines of a read buffer that no one wants: most host text
// begins with bytes no line test looks for, and only where a line begins
// as one of a few tests need does the caller need the line itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

/// A beginning a line test needs: the first `length` bytes of `text` (up to
/// eight; 0 for all of it up to eight), where bit i of `any` lets byte i be
/// any byte. The bytes after a line's end count as NUL, so a NUL asked for
/// is the end of a line that has no line end.
struct Beginning {
  const char* text;
  int length = 0;
  unsigned any = 0;
};

/// The beginnings wanted, grouped by their first byte, and where passing
/// over must stop to look closer: at those first bytes, and at a CR or NUL,
/// which reading drops so that the byte after them begins the line. The
/// two nibble tables hold the stops for a vector lookup: a byte is a stop
/// when the entries of its low and high nibble share a bit (one bit for
/// each high nibble among the stops, which are at most eight).
///
/// `near` tells, for each of a line's first four bytes, which first bytes
/// it may follow: bit g of near[i][c] is set when byte c at place i fits a
/// beginning of group g (one group for each first byte, and one for a CR
/// or NUL at place 0). A CR, LF or NUL fits every group (reading drops it
/// or the line ends there), and bit 7 marks it at places 1 and 2: the
/// bytes after it are not known.
struct LineBeginnings {
  static constexpr int kMost = 16;
  uint64_t values[kMost] = {};  ///< the bytes asked for, little-endian
  uint64_t masks[kMost] = {};   ///< 0xff for each byte asked for
  unsigned char from[256] = {};   ///< the entries of lines beginning with that byte
  unsigned char count[256] = {};
  bool stops[256] = {};
  unsigned char byLow[16] = {};
  unsigned char byHigh[16] = {};
  alignas(64) unsigned char near[4][256] = {};
};

/// The table for the `n` beginnings at `first`; built at compile time.
constexpr LineBeginnings beginningsOf(const Beginning* first, size_t n) {
  const Beginning* const last = first + n;
  // In a constant, each throw stops the build.
  if (n > LineBeginnings::kMost) throw "too many beginnings";
  LineBeginnings set;
  int entries = 0;
  // Sorted by first byte, so that each byte's entries follow one another.
  for (int c = 1; c < 256; ++c) {
    set.from[c] = static_cast<unsigned char>(entries);
    for (const Beginning* p = first; p != last; ++p) {
      const Beginning& b = *p;
      int length = b.length;
      if (length == 0)
        while (length < 8 && b.text[length] != '\0') ++length;
      if (length < 1 || length > 8) throw "a beginning is one to eight bytes";
      if (static_cast<unsigned char>(b.text[0]) != c || (b.any & 1)) continue;
      if (c == '\r' || c == '\n') throw "reading drops a CR, and an LF begins no line";
      uint64_t value = 0, mask = 0;
      for (int i = 0; i < length; ++i) {
        if (b.any >> i & 1) continue;
        value |= uint64_t(static_cast<unsigned char>(b.text[i])) << (8 * i);
        mask |= uint64_t(0xff) << (8 * i);
      }
      set.values[entries] = value;
      set.masks[entries] = mask;
      ++entries;
    }
    set.count[c] = static_cast<unsigned char>(entries - set.from[c]);
  }
  if (entries != int(n)) throw "a beginning's first byte is asked for, and is not NUL";
  int groups = 0;
  for (int c = 0; c < 256; ++c) {
    set.stops[c] = set.count[c] > 0 || c == '\r' || c == '\0';
    if (!set.stops[c]) continue;
    if (set.byHigh[c >> 4] == 0) {
      if (groups == 8) throw "the stops' high nibbles are more than eight";
      set.byHigh[c >> 4] = static_cast<unsigned char>(1u << groups++);
    }
    set.byLow[c & 15] |= set.byHigh[c >> 4];
  }
  // One group for each first byte (bits 0-5), and bit 6 for a line that
  // begins with a CR or NUL: any byte but an LF may follow that one (then
  // it is an empty line).
  constexpr unsigned kDropped = 1u << 6, kUnknownAfter = 1u << 7;
  int group = 0;
  for (int c = 0; c < 256; ++c) {
    if (set.count[c] == 0) continue;
    if (group == 6) throw "more than six first bytes";
    const unsigned bit = 1u << group++;
    set.near[0][c] |= static_cast<unsigned char>(bit);
    for (int i = set.from[c]; i < set.from[c] + set.count[c]; ++i)
      for (int place = 1; place < 4; ++place) {
        const uint64_t mask = set.masks[i] >> (8 * place) & 0xff, value = set.values[i] >> (8 * place) & 0xff;
        for (int d = 0; d < 256; ++d)
          if (mask == 0 || uint64_t(d) == value) set.near[place][d] |= static_cast<unsigned char>(bit);
      }
  }
  set.near[0]['\r'] |= kDropped;
  set.near[0]['\0'] |= kDropped;
  for (int place = 1; place < 4; ++place)
    for (int d = 0; d < 256; ++d) {
      const bool breaks = d == '\r' || d == '\n' || d == '\0';
      if (breaks) set.near[place][d] |= 0x3f;
      if (breaks && place < 3) set.near[place][d] |= kUnknownAfter;
      if (place > 1 || d != '\n') set.near[place][d] |= kDropped;
    }
  return set;
}

constexpr LineBeginnings beginningsOf(std::initializer_list<Beginning> list) {
  return beginningsOf(list.begin(), list.size());
}

/// True when `line`, of `length` bytes as read, begins as one of `set`.
bool beginsAsOneOf(const LineBeginnings& set, const char* line, size_t length);

/// From the line start `at` in `buffer` (which holds `fill` bytes), past
/// lines that cannot begin as one of `set` once read, each shorter than 128
/// bytes: the start of the first line that may, or of one that may be
/// longer or may end less than 64 bytes before `fill`.
size_t passOverLines(const char* buffer, size_t at, size_t fill, const LineBeginnings& set);
