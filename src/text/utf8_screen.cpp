// The screen layer passes what it prints to a UTF-8 terminal through here,
// so the logs' Shift-JIS reads rightly there while the cutter itself stays
// in Shift-JIS throughout.
#include "text/utf8_screen.h"

#include <iconv.h>

#include <cctype>
#include <cstring>

namespace {
using Run = Utf8Screen::Run;

// The same ranges as the text layer's lead test; the platform stands below it.
bool isLead(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }

bool canBeTrail(unsigned char c) { return c >= 0x40 && c != 0x7f; }

// One Shift-JIS character of 1 or 2 bytes, converted or as it stands.
void putCharacter(Utf8Screen& s, const unsigned char* bytes, size_t n, char*& out) {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  size_t inLeft = n;
  char* o = out;
  size_t outLeft = 4;
  iconv_t cd = static_cast<iconv_t>(s.converter);
  if (iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) && inLeft == 0) {
    out = o;
    return;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::memcpy(out, bytes, n);
  out += n;
}

// Shift-JIS reading, once a run is known not to be UTF-8.
void putShiftJis(Utf8Screen& s, unsigned char b, char*& out) {
  if (s.lead != 0) {
    // A lead byte takes whatever follows as its trail, as the text layer
    // counts characters; a pair that does not convert goes out whole.
    unsigned char pair[2] = {s.lead, b};
    s.lead = 0;
    putCharacter(s, pair, 2, out);
  } else if (b < 0x80) {
    *out++ = char(b);
    s.run = Run::Ascii;
  } else if (isLead(b)) {
    s.lead = b;
  } else {
    putCharacter(s, &b, 1, out);
  }
}

// Feeds one byte to the UTF-8 reading of the run; false when the run
// cannot be UTF-8.
bool stepUtf8(Utf8Screen& s, unsigned char b) {
  if (s.need > 0) {
    if (b < s.low || b > s.high) return false;
    --s.need;
    s.low = 0x80;
    s.high = 0xbf;
    return true;
  }
  if (b >= 0xc2 && b <= 0xdf) {
    s.need = 1;
  } else if (b >= 0xe0 && b <= 0xef) {
    s.need = 2;
    if (b == 0xe0) s.low = 0xa0;   // no overlong forms
    if (b == 0xed) s.high = 0x9f;  // no surrogates
    s.wide = true;
  } else if (b >= 0xf0 && b <= 0xf4) {
    s.need = 3;
    if (b == 0xf0) s.low = 0x90;
    if (b == 0xf4) s.high = 0x8f;
    s.wide = true;
  } else {
    return false;
  }
  return true;
}

// The held run read as Shift-JIS after all.
void replayShiftJis(Utf8Screen& s, char*& out) {
  s.run = Run::ShiftJis;
  for (size_t i = 0; i < s.heldLen; ++i) putShiftJis(s, s.held[i], out);
  s.heldLen = 0;
}

void passHeld(Utf8Screen& s, char*& out) {
  std::memcpy(out, s.held, s.heldLen);
  out += s.heldLen;
  s.heldLen = 0;
}

// Whether the held run, ended by `next` (or by the end of the text when
// `next` is 0), is taken as UTF-8. A run whose last byte is a Shift-JIS lead
// and whose next byte would do as its trail stays Shift-JIS.
bool heldIsUtf8(const Utf8Screen& s, unsigned char next) {
  if (s.need != 0 || !s.wide) return false;
  return !(next != 0 && isLead(s.held[s.heldLen - 1]) && canBeTrail(next));
}

void putByte(Utf8Screen& s, unsigned char b, char*& out) {
  switch (s.run) {
    case Run::ShiftJis:
      putShiftJis(s, b, out);
      return;
    case Run::Utf8:
      *out++ = char(b);
      if (b < 0x80) s.run = Run::Ascii;
      return;
    case Run::Ascii:
      if (b < 0x80) {
        *out++ = char(b);
        return;
      }
      s.run = Run::Undecided;
      s.heldLen = 0;
      s.need = 0;
      s.low = 0x80;
      s.high = 0xbf;
      s.wide = false;
      [[fallthrough]];
    case Run::Undecided:
      if (b < 0x80) {
        if (heldIsUtf8(s, b)) {
          passHeld(s, out);
          *out++ = char(b);
          s.run = Run::Ascii;
        } else {
          replayShiftJis(s, out);
          putShiftJis(s, b, out);
        }
        return;
      }
      if (!stepUtf8(s, b)) {
        replayShiftJis(s, out);
        putShiftJis(s, b, out);
        return;
      }
      s.held[s.heldLen++] = b;
      if (s.need == 0 && s.heldLen >= kUtf8HeldMax) {
        // Long enough to be sure; what follows in the run passes as well.
        if (s.wide) {
          passHeld(s, out);
          s.run = Run::Utf8;
        } else {
          replayShiftJis(s, out);
        }
      }
      return;
  }
}
}  // namespace

bool openUtf8Screen(Utf8Screen& screen) {
  // CP932 also knows the NEC and IBM characters of Japanese PCs (circled
  // numbers and the like), which plain Shift-JIS does not.
  static constexpr char kNames[][10] = {"CP932", "SHIFT_JIS", "SJIS"};
  for (const char* from : kNames) {
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd != iconv_t(-1)) {
      screen.converter = cd;
      return true;
    }
  }
  return false;
}

void closeUtf8Screen(Utf8Screen& screen) {
  if (screen.converter) iconv_close(static_cast<iconv_t>(screen.converter));
  screen.converter = nullptr;
}

size_t toUtf8(Utf8Screen& screen, const char* in, size_t len, char* out) {
  char* start = out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
  for (size_t i = 0; i < len; ++i) putByte(screen, p[i], out);
  return size_t(out - start);
}

size_t endUtf8(Utf8Screen& screen, char* out) {
  char* start = out;
  if (screen.run == Run::Undecided) {
    if (heldIsUtf8(screen, 0))
      passHeld(screen, out);
    else
      replayShiftJis(screen, out);
  }
  if (screen.lead != 0) {
    *out++ = char(screen.lead);
    screen.lead = 0;
  }
  screen.run = Run::Ascii;
  return size_t(out - start);
}

bool isUtf8Codeset(const char* codeset) {
  if (!codeset) return false;
  const char* want = "UTF8";
  for (const char* c = codeset; *c; ++c) {
    if (*c == '-' || *c == '_') continue;
    if (*want == '\0' || std::toupper(static_cast<unsigned char>(*c)) != *want) return false;
    ++want;
  }
  return *want == '\0';
}
