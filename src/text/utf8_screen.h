// Shift-JIS screen text shown on a UTF-8 terminal.
//
// What the cutter prints comes from the logs and is Shift-JIS. On a UTF-8
// terminal each Shift-JIS character is converted as it passes: ASCII, escape
// sequences included, is left alone, and a character that does not convert
// is written as it stands. Paths of this system are often UTF-8 already, so
// a run of non-ASCII bytes that is well-formed UTF-8 and holds a character
// of three or four bytes passes unchanged. Two-byte UTF-8 is not trusted:
// it looks like pairs of half-width katakana, which logs hold far more often.
//
// The conversion streams: a character, or a run not yet decided, may be
// split across calls; its first bytes are held until the rest arrives.
#pragma once
#include <cstddef>

/// Bytes of an undecided run held at most; a longer well-formed run passes.
inline constexpr size_t kUtf8HeldMax = 96;

struct Utf8Screen {
  enum class Run : unsigned char { Ascii, Undecided, ShiftJis, Utf8 };

  void* converter = nullptr;  ///< iconv descriptor, Shift-JIS to UTF-8
  Run run = Run::Ascii;
  unsigned char lead = 0;      ///< a lead byte waiting for its trail, or 0
  unsigned char held[kUtf8HeldMax + 4];
  size_t heldLen = 0;
  int need = 0;                ///< continuation bytes the UTF-8 reading expects
  unsigned char low = 0x80;    ///< range of the next continuation byte
  unsigned char high = 0xbf;
  bool wide = false;           ///< the run holds a character of 3 or 4 bytes
};

/// Room the output of toUtf8 for `len` bytes (or of endUtf8) may need.
constexpr size_t utf8Room(size_t len) { return 4 * (len + kUtf8HeldMax + 5); }

/// Opens the converter (CP932, else Shift-JIS); false when the system has
/// neither.
bool openUtf8Screen(Utf8Screen& screen);

void closeUtf8Screen(Utf8Screen& screen);

/// Converts `len` bytes into `out`, which has utf8Room(len) bytes; returns
/// the number of bytes written.
size_t toUtf8(Utf8Screen& screen, const char* in, size_t len, char* out);

/// Writes out whatever is held, as the end of the text would; returns the
/// number of bytes written (at most utf8Room(0)).
size_t endUtf8(Utf8Screen& screen, char* out);

/// True for the names nl_langinfo(CODESET) gives UTF-8 ("UTF-8", "utf8").
bool isUtf8Codeset(const char* codeset);
