// Text of the capture files as the terminal showed it, for a page and for the
// search index at once: Shift-JIS decoded, colour escape sequences turned
// into spans of the eight SGR colours, bold, underline and reverse video,
// every other escape sequence dropped, control bytes shown as caret marks
// on a page ("^G", ASCII, so every font has them) and as their pictures
// (U+2400 on) in plain text, each line of a page given its own
// anchor, and everything escaped for where it goes, so that no byte of a log
// can become markup or script.
//
// Bytes are fed in any pieces: a character or an escape sequence may be split
// between two calls. Colours last until reset or the end of the piece.
#pragma once
#include <cstddef>
#include <string>

#include "store/out_file.h"

/// Where rendered text goes: a file, a string, or nowhere.
struct TextOut {
  OutFile* file = nullptr;
  std::string* text = nullptr;
};

inline void put(TextOut& out, const char* data, size_t len) {
  if (out.file) outWrite(*out.file, data, len);
  else if (out.text) out.text->append(data, len);
}

inline bool active(const TextOut& out) { return out.file || out.text; }

struct SgrColours {
  signed char fg = -1;  ///< 0 to 7, or -1 for the default
  signed char bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const SgrColours&) const = default;
};

struct SjisTable;

struct TextRender {
  const SjisTable* table = nullptr;  ///< decodes the bytes (sjis_decode.h); must be set
  TextOut html;          ///< HTML text, escaped for an element or an attribute
  TextOut index;         ///< plain text, escaped for a JavaScript string
  bool colours = true;   ///< spans in `html`; false drops colours too
  bool escapeHtml = true;  ///< false: `html` gets the plain UTF-8 text
  /// When set, each line in `html` is a span with the id of this and the
  /// line's number from 1 ("p3." gives "p3.1", "p3.2", ...), which the
  /// search links to; the index's text counts the same lines.
  std::string lineIds;
  long line = 0;           ///< lines begun so far
  bool lineOpen = false;
  long undecodable = 0;  ///< bytes shown as U+FFFD so far

  // What is pending between calls.
  unsigned char lead = 0;  ///< a lead byte waiting for its trail
  /// Csi: ESC [ ...; Intermediate: ESC and bytes 0x20-0x2F before a final
  /// byte (ESC ( B); String: ESC ] (P, X, ^, _) up to BEL or ESC \.
  enum class Escape : unsigned char { None, Started, Csi, Intermediate, String } escape = Escape::None;
  char params[32];
  unsigned paramLen = 0;
  bool paramsTooLong = false;
  SgrColours wanted;       ///< as the escape sequences so far set them
  SgrColours shown;        ///< as the open span shows them
  bool spanOpen = false;
};

void renderText(TextRender& render, const char* data, size_t len);

/// Ends a piece: a lone lead byte is shown as U+FFFD, an unfinished escape
/// sequence dropped, the colours reset and the open spans closed; the next
/// piece's lines are numbered from 1 again.
void endText(TextRender& render);

/// `utf8` escaped for HTML text or an attribute value.
void putHtmlEscaped(TextOut& out, const std::string& utf8);

/// `utf8` escaped for a double-quoted JavaScript string.
void putScriptEscaped(TextOut& out, const std::string& utf8);

/// Shift-JIS `text` as plain UTF-8 without colours, for a title or a name;
/// `undecodable` counts the bytes shown as U+FFFD.
std::string utf8OfSjis(const SjisTable& table, const std::string& text, long& undecodable);

/// `utf8` escaped for HTML, as a string.
std::string htmlEscaped(const std::string& utf8);
