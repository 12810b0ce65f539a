// The fuzz target of the site's text: every byte of a capture file goes
// through the renderer into a page and the search index. Checks, for any
// bytes cut into any pieces: the pieces give what the whole text gives; the
// page text is well-formed UTF-8 whose only markup is the renderer's own
// colour spans, properly nested; the index text is UTF-8 with nothing that
// could end its JavaScript string or its script.
//
// Input: byte 0 seeds where the text is cut; the rest is the text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "export/sjis_decode.h"
#include "export/text_render.h"

namespace {
struct Output {
  std::string html, index;
};

SjisTable table;

Output render(const uint8_t* text, size_t size, unsigned cuts) {
  Output out;
  TextRender r;
  r.table = &table;
  r.html.text = &out.html;
  r.index.text = &out.index;
  size_t pos = 0;
  while (pos < size) {
    size_t piece = cuts == 0 ? size - pos : 1 + (cuts * 2654435761u + pos) % 37;
    if (piece > size - pos) piece = size - pos;
    renderText(r, reinterpret_cast<const char*>(text + pos), piece);
    pos += piece;
  }
  endText(r);
  return out;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "snipwell_fuzz_html: %s\n", what);
  __builtin_trap();
}

bool wellFormedUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The page text less the renderer's spans holds no markup character.
void checkHtml(const std::string& html) {
  static const char kOpen[] = "<span class=\"", kClose[] = "</span>";
  int depth = 0;
  for (size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (c == '<') {
      if (html.compare(i, sizeof kClose - 1, kClose) == 0) {
        if (--depth < 0) fail("a span closed that was not open");
        i += sizeof kClose - 2;
        continue;
      }
      if (html.compare(i, sizeof kOpen - 1, kOpen) != 0) fail("markup in the page text");
      size_t end = html.find("\">", i);
      if (end == std::string::npos) fail("a span left open");
      for (size_t k = i + sizeof kOpen - 1; k < end; ++k)
        if (!std::strchr("fbsurc01234567 ", html[k])) fail("a span class not of the renderer");
      ++depth;
      i = end + 1;
      continue;
    }
    if (c == '>' || c == '"' || c == '\'' || c == '\x1b') fail("a raw markup or escape byte in the page text");
    if (c == '&' && html.compare(i, 4, "&lt;") && html.compare(i, 4, "&gt;") && html.compare(i, 5, "&amp;") &&
        html.compare(i, 6, "&quot;") && html.compare(i, 5, "&#39;"))
      fail("a bare & in the page text");
  }
  if (depth != 0) fail("spans left open at the end");
}

void checkIndex(const std::string& index) {
  for (size_t i = 0; i < index.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(index[i]);
    if (c < 0x20 || c == '<') fail("a raw control byte or < in the index text");
    if (c == '"') fail("a quote that ends the index string");
    if (c == '\\') {
      if (++i == index.size() || !std::strchr("\"\\ntu", index[i])) fail("a bad escape in the index text");
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool loaded = loadSjisTable(table);
  if (!loaded) fail("no CP932 on this system");
  if (size == 0) return 0;
  Output whole = render(data + 1, size - 1, 0);
  Output pieces = render(data + 1, size - 1, data[0] + 1u);
  if (whole.html != pieces.html || whole.index != pieces.index) fail("pieces render differently from the whole");
  if (!wellFormedUtf8(whole.html) || !wellFormedUtf8(whole.index)) fail("output that is not UTF-8");
  checkHtml(whole.html);
  checkIndex(whole.index);
  return 0;
}
