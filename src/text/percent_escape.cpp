// Escaping for record fields: see the header.
#include "text/percent_escape.h"

#include <cstring>

namespace {
constexpr bool keptAsItIs(unsigned char c) {
  if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // The range covers the literal's closing NUL too; without the first test a NUL byte would count
  // as kept and go out unescaped.
  for (char k : "._-/+,:=@")
    if (k != '\0' && c == static_cast<unsigned char>(k)) return true;
  return false;
}

// A table, as the index escapes a path and a date for every piece cut.
struct KeptTable {
  bool kept[256];
  constexpr KeptTable() : kept() {
    for (int c = 0; c < 256; ++c) kept[c] = keptAsItIs(static_cast<unsigned char>(c));
  }
};
constexpr KeptTable kKept;

// Takes lower-case digits as well, though the escaping here writes upper case only; -1 marks any
// other byte.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

char* putPercentEscaped(std::string_view text, char* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Mostly a name kept whole: one copy of it.
  size_t kept = 0;
  while (kept < text.size() && kKept.kept[static_cast<unsigned char>(text[kept])]) ++kept;
  std::memcpy(out, text.data(), kept);
  out += kept;
  // Begins at the first byte that needs escaping, or runs over nothing when the copy above took
  // the whole text.
  for (char ch : text.substr(kept)) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (kKept.kept[c]) {
      *out++ = ch;
    } else {
      out[0] = '%';
      out[1] = kHex[c >> 4];
      out[2] = kHex[c & 15];
      out += 3;
    }
  }
  return out;
}

void appendPercentEscaped(std::string_view text, std::string& out) {
  size_t at = out.size();
  // Room for the worst case, every byte escaped; the second resize trims to the end returned.
  // Growing may move the buffer, so `text` must not point into `out`.
  out.resize(at + 3 * text.size());
  out.resize(size_t(putPercentEscaped(text, out.data() + at) - out.data()));
}

std::string percentEscaped(std::string_view text) {
  std::string out;
  appendPercentEscaped(text, out);
  return out;
}

bool percentUnescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" at the end gives -1 and fails.
    int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    // "%2F" gives 2 * 16 + 15 = 47, a "/".
    out += char(high * 16 + low);
    i += 2;
  }
  return true;
}
