// Logs whose text is UTF-8: how one is told from a Shift-JIS log, and its
// conversion to Shift-JIS as it is read, so that every file the cutter
// writes stays Shift-JIS.
//
// A log is UTF-8 when all of it is well-formed UTF-8 and it holds at least
// kUtf8Evidence characters of three or four bytes (all Japanese text is).
// Shift-JIS can look like that only in pieces: a level-2 kanji and a
// half-width katakana after it read as one three-byte character, and any
// hiragana or katakana breaks it. Taking Shift-JIS for UTF-8 would turn the
// user's text into geta marks, so one such character is not enough. Two-byte
// UTF-8 alone is not trusted either: it looks like pairs of half-width
// katakana. A log that is well-formed up to some point after that many such
// characters and not after it, or a Shift-JIS log in which a passage of
// that many such characters is found further on (holdsUtf8Passage), is
// mixed: each of its lines is cut in the encoding it is in (isUtf8Line).
#pragma once
#include <cstddef>

enum class LogText { ShiftJis, Utf8, Mixed };

inline constexpr int kUtf8Evidence = 8;

/// Reading a log's bytes as UTF-8, in pieces.
struct Utf8Look {
  int need = 0;              ///< continuation bytes still expected
  unsigned char low = 0x80;  ///< range of the next continuation byte
  unsigned char high = 0xbf;
  int wide = 0;              ///< characters of 3 or 4 bytes seen
  bool broken = false;       ///< a byte that UTF-8 cannot have there was seen
};

/// Feeds `len` bytes; false once the log cannot be UTF-8 (nothing after
/// that can change the verdict).
bool lookUtf8(Utf8Look& look, const unsigned char* bytes, size_t len);

/// The verdict on what was fed, read from the log's start only. A
/// character cut off by the end of the log does not make it mixed.
LogText logTextOf(const Utf8Look& look);

/// The encoding of one line of a mixed log (its bytes up to its line end):
/// UTF-8 when it is well-formed UTF-8 and holds a character of three or
/// four bytes, else Shift-JIS, which a line that could be either is taken
/// for.
bool isUtf8Line(const char* bytes, size_t len);

/// Kana, and the marks beside them, begin with this byte in UTF-8;
/// Shift-JIS text holds it seldom.
inline constexpr unsigned char kKanaLead = 0xe3;

/// How far after a kana lead holdsUtf8Passage reads at most.
inline constexpr size_t kPassageWindow = 256;

/// True when `bytes`, a piece of a log told Shift-JIS by its start, hold
/// UTF-8 text: kUtf8Evidence well-formed characters of three or four bytes
/// in a row, from where a kana character would begin (a kKanaLead byte).
/// It looks nowhere else, so it costs the pass little; UTF-8 Japanese is
/// full of kana.
bool holdsUtf8Passage(const char* bytes, size_t len);

/// UTF-8 to Shift-JIS through the system's iconv (CP932, and Shift-JIS for
/// the few characters only it maps), streaming.
struct Utf8ToShiftJis {
  void* cp932 = nullptr;
  void* shiftJis = nullptr;
  unsigned char kept[4];     ///< the start of a character cut off by a piece's end
  size_t keptLen = 0;
  long substituted = 0;      ///< characters without a Shift-JIS form, written as the geta mark
};

/// False when the system can convert UTF-8 to neither.
bool openUtf8ToShiftJis(Utf8ToShiftJis& conv);
void closeUtf8ToShiftJis(Utf8ToShiftJis& conv);

/// Room the output of utf8ToShiftJis for `len` bytes needs: never more than
/// came in, counting what the last call kept.
constexpr size_t shiftJisRoom(size_t len) { return len + 4; }

/// Converts `len` bytes, after what the last call kept, into `out`; returns
/// the bytes written. With `last`, a kept incomplete character is written as
/// the geta mark.
size_t utf8ToShiftJis(Utf8ToShiftJis& conv, const char* in, size_t len, char* out, bool last);
