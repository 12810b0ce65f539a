// Pages, the search index and titles all go through this one renderer, so
// that the text searched is the text shown; it works a byte at a time and
// needs no whole line or file in memory.
#include "export/text_render.h"

#include <charconv>

#include "export/sjis_decode.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {
constexpr char kEsc = 0x1b;

void putHtmlByte(TextOut& out, unsigned char c) {
  switch (c) {
    case '<': put(out, "&lt;", 4); break;
    case '>': put(out, "&gt;", 4); break;
    case '&': put(out, "&amp;", 5); break;
    case '"': put(out, "&quot;", 6); break;
    case '\'': put(out, "&#39;", 5); break;
    default: {
      char ch = char(c);
      put(out, &ch, 1);
    }
  }
}

void putScriptByte(TextOut& out, unsigned char c) {
  switch (c) {
    case '"': put(out, "\\\"", 2); break;
    case '\\': put(out, "\\\\", 2); break;
    case '\n': put(out, "\\n", 2); break;
    case '\t': put(out, "\\t", 2); break;
    // "</script" cannot end a script file, but "<" escaped costs nothing.
    case '<': put(out, "\\u003c", 6); break;
    default: {
      char ch = char(c);
      put(out, &ch, 1);
    }
  }
}

void closeSpan(TextRender& r) {
  if (r.spanOpen) put(r.html, "</span>", 7);
  r.spanOpen = false;
  r.shown = SgrColours{};
}

void beginLine(TextRender& r) {
  if (r.lineOpen || r.lineIds.empty()) return;
  char number[24];
  char* end = std::to_chars(number, number + sizeof number, ++r.line).ptr;
  put(r.html, "<span id=\"", 10);
  put(r.html, r.lineIds.data(), r.lineIds.size());
  put(r.html, number, size_t(end - number));
  put(r.html, "\">", 2);
  r.lineOpen = true;
}

void endLine(TextRender& r) {
  closeSpan(r);
  if (r.lineOpen) put(r.html, "</span>", 7);
  r.lineOpen = false;
}

// Opens the line and the span of the wanted colours before a visible
// character.
void showColours(TextRender& r) {
  beginLine(r);
  if (!r.colours || r.wanted == r.shown) return;
  closeSpan(r);
  if (r.wanted == SgrColours{}) return;
  char cls[48];
  int n = 0;
  auto add = [&](const char* prefix, int value) {
    if (n) cls[n++] = ' ';
    while (*prefix) cls[n++] = *prefix++;
    cls[n++] = char('0' + value);
  };
  if (r.wanted.fg >= 0) add("f", r.wanted.fg);
  if (r.wanted.bg >= 0) add("b", r.wanted.bg);
  if (r.wanted.bold) add("s", 1);
  if (r.wanted.underline) add("u", 1);
  if (r.wanted.reverse) add("r", 1);
  put(r.html, "<span class=\"", 13);
  put(r.html, cls, size_t(n));
  put(r.html, "\">", 2);
  r.shown = r.wanted;
  r.spanOpen = true;
}

void emitAscii(TextRender& r, unsigned char c) {
  if (c == '\n') {
    // Spans end at the line end so that each line stands on its own.
    beginLine(r);
    endLine(r);
    put(r.html, "\n", 1);
    put(r.index, "\\n", 2);
    return;
  }
  showColours(r);
  if (((c < 0x20 && c != '\t') || c == 0x7f) && r.escapeHtml) {
    // On a page, a control byte as the terminal's caret form, which every
    // font can show, marked apart from text that happens to hold a caret.
    char mark[2] = {'^', c == 0x7f ? '?' : char('@' + c)};
    put(r.html, "<span class=\"c\">", 16);
    put(r.html, mark, 2);
    put(r.html, "</span>", 7);
    // ^\ (a 0x1c byte) needs its backslash escaped in the index's strings.
    putScriptByte(r.index, static_cast<unsigned char>(mark[0]));
    putScriptByte(r.index, static_cast<unsigned char>(mark[1]));
  } else if (c < 0x20 && c != '\t') {
    // In plain text, its picture, U+2400 + c.
    char pic[3] = {'\xe2', '\x90', char(0x80 + c)};
    put(r.html, pic, 3);
    put(r.index, pic, 3);
  } else if (c == 0x7f) {
    put(r.html, "\xe2\x90\xa1", 3);
    put(r.index, "\xe2\x90\xa1", 3);
  } else {
    if (r.escapeHtml) {
      putHtmlByte(r.html, c);
    } else {
      char ch = char(c);
      put(r.html, &ch, 1);
    }
    putScriptByte(r.index, c);
  }
}

void emitChar(TextRender& r, const Utf8Char& ch) {
  showColours(r);
  put(r.html, ch.bytes, ch.len);
  put(r.index, ch.bytes, ch.len);
}

void emitReplacement(TextRender& r) {
  ++r.undecodable;
  showColours(r);
  put(r.html, kReplacement, 3);
  put(r.index, kReplacement, 3);
}

void applySgr(TextRender& r) {
  if (r.paramsTooLong) return;
  int value = 0;
  bool any = false;
  for (unsigned i = 0; i <= r.paramLen; ++i) {
    char c = i < r.paramLen ? r.params[i] : ';';
    if (isAsciiDigit(c)) {
      value = value * 10 + (c - '0');
      any = true;
      if (value > 1000) value = 1000;
      continue;
    }
    if (c != ';') return;  // private or sub-parameters: not a colour
    if (!any || value == 0) r.wanted = SgrColours{};
    else if (value == 1) r.wanted.bold = true;
    else if (value == 22) r.wanted.bold = false;
    else if (value == 4) r.wanted.underline = true;
    else if (value == 24) r.wanted.underline = false;
    else if (value == 7) r.wanted.reverse = true;
    else if (value == 27) r.wanted.reverse = false;
    else if (value >= 30 && value <= 37) r.wanted.fg = static_cast<signed char>(value - 30);
    else if (value == 39) r.wanted.fg = -1;
    else if (value >= 40 && value <= 47) r.wanted.bg = static_cast<signed char>(value - 40);
    else if (value == 49) r.wanted.bg = -1;
    else if (value >= 90 && value <= 97) r.wanted.fg = static_cast<signed char>(value - 90);
    value = 0;
    any = false;
  }
}

// One byte inside an escape sequence; false when the byte is not part of it
// and is to be read as text.
bool stepEscape(TextRender& r, unsigned char c) {
  if (r.escape == TextRender::Escape::Started) {
    if (c == '[') {
      r.escape = TextRender::Escape::Csi;
      r.paramLen = 0;
      r.paramsTooLong = false;
      return true;
    }
    if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
      r.escape = TextRender::Escape::String;
      return true;
    }
    if (c >= 0x20 && c <= 0x2f) {
      r.escape = TextRender::Escape::Intermediate;
      return true;
    }
    r.escape = TextRender::Escape::None;
    // ESC and one final byte (ESC M, ESC 7 ...) is a sequence of its own.
    return c >= 0x30 && c <= 0x7e;
  }
  if (r.escape == TextRender::Escape::Intermediate) {
    if (c >= 0x20 && c <= 0x2f) return true;
    r.escape = TextRender::Escape::None;
    return c >= 0x30 && c <= 0x7e;
  }
  if (r.escape == TextRender::Escape::String) {
    // A title or control string is not shown. One never ended stops at the
    // line end, so that a stray ESC ] hides no more than the rest of a line.
    if (c == '\n') {
      r.escape = TextRender::Escape::None;
      return false;
    }
    if (c == 0x07) r.escape = TextRender::Escape::None;
    else if (c == kEsc) r.escape = TextRender::Escape::Started;  // ESC \ ends it
    return true;
  }
  if (c >= 0x30 && c <= 0x3f) {  // parameters
    if (r.paramLen < sizeof r.params) r.params[r.paramLen++] = char(c);
    else r.paramsTooLong = true;
    return true;
  }
  if (c >= 0x20 && c <= 0x2f) {  // intermediate bytes: no colour sequence
    r.paramsTooLong = true;
    return true;
  }
  r.escape = TextRender::Escape::None;
  if (c >= 0x40 && c <= 0x7e) {
    if (c == 'm') applySgr(r);
    return true;
  }
  return false;  // a control byte or a byte above ASCII breaks the sequence off
}
}  // namespace

void renderText(TextRender& r, const char* data, size_t len) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  const unsigned char* end = p + len;
  while (p < end) {
    unsigned char c = *p++;
    if (r.lead) {
      const Utf8Char& ch = sjisDouble(*r.table, r.lead, c);
      r.lead = 0;
      if (ch.len) {
        emitChar(r, ch);
        continue;
      }
      emitReplacement(r);  // the lead byte; `c` is read anew
    }
    if (r.escape != TextRender::Escape::None && stepEscape(r, c)) continue;
    if (c < 0x80) {
      if (c == kEsc) r.escape = TextRender::Escape::Started;
      else emitAscii(r, c);
    } else if (isLeadByte(c)) {
      r.lead = c;
    } else {
      const Utf8Char& ch = sjisSingle(*r.table, c);
      if (ch.len) emitChar(r, ch);
      else emitReplacement(r);
    }
  }
}

void endText(TextRender& r) {
  if (r.lead) {
    r.lead = 0;
    emitReplacement(r);
  }
  r.escape = TextRender::Escape::None;
  r.wanted = SgrColours{};
  endLine(r);
  r.line = 0;
}

void putHtmlEscaped(TextOut& out, const std::string& utf8) {
  for (unsigned char c : utf8) putHtmlByte(out, c);
}

void putScriptEscaped(TextOut& out, const std::string& utf8) {
  for (unsigned char c : utf8) putScriptByte(out, c);
}

std::string htmlEscaped(const std::string& utf8) {
  std::string html;
  TextOut out;
  out.text = &html;
  putHtmlEscaped(out, utf8);
  return html;
}

std::string utf8OfSjis(const SjisTable& table, const std::string& text, long& undecodable) {
  std::string html;
  TextRender r;
  r.table = &table;
  r.html.text = &html;
  r.colours = false;
  r.escapeHtml = false;
  renderText(r, text.data(), text.size());
  endText(r);
  undecodable += r.undecodable;
  return html;
}
