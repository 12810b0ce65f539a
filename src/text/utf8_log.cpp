// Lets the cutter take a UTF-8 log without changing what it writes: the log
// look and the log filter decide and convert here, and the rest of the
// cutter sees Shift-JIS only.
#include "text/utf8_log.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// 〓, the geta mark, Shift-JIS's own sign for a character it has no form for.
const char kGetaMark[] = "\x81\xac";

// Bytes of the UTF-8 character that begins with `lead`; 1 for a byte that
// begins none, so that it is passed over alone.
size_t utf8Length(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 1;
}

// One character through `cd`; false when it has no form there.
bool convertOne(void* cd, const char* in, size_t len, char*& out) {
  if (!cd) return false;
  iconv_t c = static_cast<iconv_t>(cd);
  char* from = const_cast<char*>(in);
  size_t fromLeft = len;
  char buf[8];
  char* to = buf;
  size_t toLeft = sizeof buf;
  bool ok = iconv(c, &from, &fromLeft, &to, &toLeft) != size_t(-1) && fromLeft == 0 &&
            size_t(to - buf) <= len;
  iconv(c, nullptr, nullptr, nullptr, nullptr);
  if (!ok) return false;
  std::memcpy(out, buf, size_t(to - buf));
  out += to - buf;
  return true;
}

void substitute(Utf8ToShiftJis& conv, char*& out) {
  std::memcpy(out, kGetaMark, 2);
  out += 2;
  ++conv.substituted;
}

bool wellFormed(const char* in, size_t n) {
  Utf8Look look;
  return lookUtf8(look, reinterpret_cast<const unsigned char*>(in), n) && look.need == 0;
}

// Converts whole characters of [in, in+len); returns the bytes used, which
// fall short of len only by a character cut off at the end. A byte that
// begins no UTF-8 character (the log changed since it was looked at) goes
// out as it stands, so the output never outgrows the input.
size_t convertRun(Utf8ToShiftJis& conv, const char* in, size_t len, char*& out) {
  iconv_t cd = static_cast<iconv_t>(conv.cp932);
  char* from = const_cast<char*>(in);
  size_t fromLeft = len;
  while (fromLeft > 0) {
    size_t outLeft = fromLeft;
    if (iconv(cd, &from, &fromLeft, &out, &outLeft) != size_t(-1)) break;
    int error = errno;
    if (error == EINVAL && fromLeft < 4) break;  // cut off: kept for the next piece
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t n = utf8Length(static_cast<unsigned char>(*from));
    if (error == EILSEQ && n > 1 && n <= fromLeft && wellFormed(from, n)) {
      if (!convertOne(conv.shiftJis, from, n, out)) substitute(conv, out);
    } else {
      n = 1;
      *out++ = *from;
    }
    from += n;
    fromLeft -= n;
  }
  return len - fromLeft;
}
}  // namespace

bool lookUtf8(Utf8Look& look, const unsigned char* bytes, size_t len) {
  if (look.broken) return false;
  for (size_t i = 0; i < len; ++i) {
    unsigned char b = bytes[i];
    if (look.need > 0) {
      if (b < look.low || b > look.high) {
        look.broken = true;
        return false;
      }
      --look.need;
      look.low = 0x80;
      look.high = 0xbf;
      continue;
    }
    if (b < 0x80) continue;
    // The ranges that keep out overlong forms, surrogates and values past
    // U+10FFFF.
    if (b >= 0xc2 && b <= 0xdf) {
      look.need = 1;
    } else if (b >= 0xe0 && b <= 0xef) {
      look.need = 2;
      ++look.wide;
      if (b == 0xe0) look.low = 0xa0;
      if (b == 0xed) look.high = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
      look.need = 3;
      ++look.wide;
      if (b == 0xf0) look.low = 0x90;
      if (b == 0xf4) look.high = 0x8f;
    } else {
      look.broken = true;
      return false;
    }
  }
  return true;
}

LogText logTextOf(const Utf8Look& look) {
  if (look.wide < kUtf8Evidence) return LogText::ShiftJis;
  return look.broken ? LogText::Mixed : LogText::Utf8;
}

bool isUtf8Line(const char* bytes, size_t len) {
  Utf8Look look;
  return lookUtf8(look, reinterpret_cast<const unsigned char*>(bytes), len) && look.need == 0 && look.wide > 0;
}

namespace {
bool utf8RunAt(const unsigned char* p, const unsigned char* end) {
  Utf8Look look;
  lookUtf8(look, p, std::min(size_t(end - p), kPassageWindow));
  // The last character counted may be cut off by the window or a bad byte.
  int whole = look.wide - ((look.broken || look.need > 0) ? 1 : 0);
  return whole >= kUtf8Evidence;
}
}  // namespace

bool holdsUtf8Passage(const char* bytes, size_t len) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + len;
  while ((p = static_cast<const unsigned char*>(std::memchr(p, kKanaLead, size_t(end - p))))) {
    if (utf8RunAt(p, end)) return true;
    ++p;
  }
  return false;
}

bool openUtf8ToShiftJis(Utf8ToShiftJis& conv) {
  closeUtf8ToShiftJis(conv);
  iconv_t cp932 = iconv_open("CP932", "UTF-8");
  iconv_t shiftJis = iconv_open("SHIFT_JIS", "UTF-8");
  if (cp932 == iconv_t(-1)) {
    cp932 = shiftJis;
    shiftJis = iconv_t(-1);
  }
  if (cp932 == iconv_t(-1)) return false;
  conv.cp932 = cp932;
  conv.shiftJis = shiftJis == iconv_t(-1) ? nullptr : shiftJis;
  conv.keptLen = 0;
  conv.substituted = 0;
  return true;
}

void closeUtf8ToShiftJis(Utf8ToShiftJis& conv) {
  if (conv.cp932) iconv_close(static_cast<iconv_t>(conv.cp932));
  if (conv.shiftJis) iconv_close(static_cast<iconv_t>(conv.shiftJis));
  conv.cp932 = conv.shiftJis = nullptr;
}

size_t utf8ToShiftJis(Utf8ToShiftJis& conv, const char* in, size_t len, char* out, bool last) {
  char* start = out;
  // A character begun in the last piece is finished first, on its own.
  while (conv.keptLen > 0 && len > 0) {
    size_t n = utf8Length(conv.kept[0]);
    size_t take = n - conv.keptLen < len ? n - conv.keptLen : len;
    std::memcpy(conv.kept + conv.keptLen, in, take);
    conv.keptLen += take;
    in += take;
    len -= take;
    if (conv.keptLen < n) break;
    char whole[4];
    std::memcpy(whole, conv.kept, n);
    conv.keptLen = 0;
    convertRun(conv, whole, n, out);
  }
  size_t used = convertRun(conv, in, len, out);
  size_t rest = len - used;
  if (rest > 0) {
    std::memcpy(conv.kept, in + used, rest);
    conv.keptLen = rest;
  }
  if (last && conv.keptLen > 0) {
    conv.keptLen = 0;
    substitute(conv, out);
  }
  return size_t(out - start);
}
