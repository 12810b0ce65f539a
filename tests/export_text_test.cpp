// The text of the capture files as a page and the search index show it:
// decoding, colours, escaping, stamps and the names of pages.
#include <gtest/gtest.h>

#include <string>

#include "export/safe_name.h"
#include "export/sjis_decode.h"
#include "export/stamp_line.h"
#include "export/text_render.h"
#include "support/sandbox.h"

namespace {
// Checks how bytes from the capture files become page text, search index text, times and file
// names. render() feeds bytes to the renderer and collects its two outputs and the count of
// undecodable characters in this struct; the table test calls it twice per case, once with all
// bytes together and once byte by byte, and wants equal results. The stamp test writes lines with
// stampLine and reads them back, and the page name test builds each name with and without the
// decoding table.
struct Rendered {
  std::string html, index;
  long undecodable = 0;
};

// A step of 0 passes everything in one call; any other step cuts the bytes into pieces of that
// size, even inside a character or an escape sequence. The table is loaded on the first call only
// and shared by the later ones.
Rendered render(const std::string& bytes, size_t step = 0) {
  static SjisTable table;
  static bool loaded = loadSjisTable(table);
  EXPECT_TRUE(loaded);
  Rendered out;
  TextRender r;
  r.table = &table;
  // The renderer writes through these pointers, so the strings must stay in place until endText
  // has run.
  r.html.text = &out.html;
  r.index.text = &out.index;
  if (step == 0) step = bytes.size() + 1;
  for (size_t at = 0; at < bytes.size(); at += step) renderText(r, bytes.data() + at, std::min(step, bytes.size() - at));
  // Settles what is still pending: a lead byte at the very end, as in "a\x88", can be counted as
  // undecodable only once no more bytes follow. The counter is therefore read after this call.
  endText(r);
  out.undecodable = r.undecodable;
  return out;
}

struct Case {
  const char* what;
  // A std::string, because one case holds a zero byte and gives its length, 6, explicitly; a plain
  // literal would end there.
  std::string bytes;
  const char* html;
  const char* index;
  long undecodable;
};

TEST(ExportText, DecodesColoursAndEscapes) {
  const Case cases[] = {
      {"markup is text", "<script>alert('x')</script> & \"q\"",
       "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;",
       "\\u003cscript>alert('x')\\u003c/script> & \\\"q\\\"", 0},
      {"Shift-JIS and half-width katakana", sj("日本語 ｶﾅ"), "日本語 ｶﾅ", "日本語 ｶﾅ", 0},
      {"a colour and its reset", "\x1b[31mred\x1b[0m plain", "<span class=\"f1\">red</span> plain", "red plain", 0},
      {"bold, colour and background in one", "\x1b[1;32;44mx", "<span class=\"f2 b4 s1\">x</span>", "x", 0},
      {"colours end at the line end and go on", "\x1b[33ma\nb", "<span class=\"f3\">a</span>\n<span class=\"f3\">b</span>",
       "a\\nb", 0},
      {"other sequences are dropped", "\x1b[2J\x1b[10;5H\x1b[Kx\x1b" "7y\x1b[?25lz", "xyz", "xyz", 0},
      {"a sequence broken off by a line end", "\x1b[3\nx", "\nx", "\\nx", 0},
      {"character-set sequences are dropped", "a\x1b(Bb\x1b$Bc\x1b$(Dd\x1b(", "abcd", "abcd", 0},
      {"title and control strings are dropped to their end", "a\x1b]0;title\x07" "b\x1b]2;t\x1b\\c\x1bPq#0;2\x1b\\d",
       "abcd", "abcd", 0},
      {"a string never ended stops at the line end", "a\x1b]0;t" "\xff\x82\nb", "a\nb", "a\\nb", 0},
      {"a lone lead byte at the end", "a\x88", "a\xef\xbf\xbd", "a\xef\xbf\xbd", 1},
      {"a lead byte before a line end keeps the line end", "\x88\nz", "\xef\xbf\xbd\nz", "\xef\xbf\xbd\\nz", 1},
      {"a byte that is no character", "a\xff" "b", "a\xef\xbf\xbd" "b", "a\xef\xbf\xbd" "b", 1},
      {"control bytes as caret marks", std::string("a\bb\0c\x7f", 6),
       "a<span class=\"c\">^H</span>b<span class=\"c\">^@</span>c<span class=\"c\">^?</span>", "a^Hb^@c^?", 0},
      {"the caret mark of 0x1c keeps the index's string whole", "a\x1c" "b", "a<span class=\"c\">^\\</span>b",
       "a^\\\\b", 0},
      {"reverse video and underline, each ended alone", "\x1b[7;4mx\x1b[27my\x1b[24mz",
       "<span class=\"u1 r1\">x</span><span class=\"u1\">y</span>z", "xyz", 0},
      {"reverse video in a colour", "\x1b[31;7mx", "<span class=\"f1 r1\">x</span>", "x", 0},
      {"backslash and quote in the index", "\\\"", "\\&quot;", "\\\\\\\"", 0},
  };
  for (const Case& c : cases) {
    Rendered whole = render(c.bytes);
    EXPECT_EQ(whole.html, c.html) << c.what;
    EXPECT_EQ(whole.index, c.index) << c.what;
    EXPECT_EQ(whole.undecodable, c.undecodable) << c.what;
    // Characters and sequences split between two calls come out the same.
    Rendered bytewise = render(c.bytes, 1);
    EXPECT_EQ(bytewise.html, whole.html) << c.what;
    EXPECT_EQ(bytewise.index, whole.index) << c.what;
    EXPECT_EQ(bytewise.undecodable, whole.undecodable) << c.what;
  }
}

TEST(ExportText, ReadsBackEveryStampTheCutterWrites) {
  StampTime t;
  // 1980 and 2107 are the first and last years a DOS date can hold, and the seconds tried are
  // even, as in a DOS time.
  for (int year : {1980, 1994, 2001, 2107})
    for (int second : {0, 8, 58}) {
      std::string line = stampLine(year, 12, 1, 9, 5, second);
      line.erase(line.size() - 2, 1);  // as read, without the CR
      ASSERT_TRUE(readStampLine(line.data(), line.size(), t)) << line;
      EXPECT_EQ(t.year, year);
      EXPECT_EQ(t.month, 12);
      EXPECT_EQ(t.day, 1);
      EXPECT_EQ(t.hour, 9);
      EXPECT_EQ(t.minute, 5);
      EXPECT_EQ(t.second, second);
    }
  // Exactly 19 characters and the closing zero. t still holds the last stamp of the loops, which
  // is the time expected here.
  char text[20];
  formatStampTime(t, text);
  EXPECT_STREQ(text, "2107-12-01 09:05:58");

  std::string good = stampLine();
  good.erase(good.size() - 2, 1);
  // Each entry spoils a good stamp in one way: the line end is missing, the two month digits at
  // offset 21 are replaced, or text stands before it.
  const std::string notStamps[] = {
      good.substr(0, good.size() - 1),                  // no line end: a piece of a longer line
      good.substr(0, 21) + "13" + good.substr(23),      // no month 13
      "[JIRO] " + good,
  };
  for (const std::string& s : notStamps) EXPECT_FALSE(readStampLine(s.data(), s.size(), t)) << s;
}

TEST(ExportText, PageNamesStayOneSafeFileInTheSite) {
  static SjisTable table;  // large: not on the stack
  ASSERT_TRUE(loadSjisTable(table));
  // Characters that cannot stay become "_", and those at the edges vanish: "a%3F?b#c d/e" gives
  // "a_3F_b_c_d_e", "../x.y" gives "x.y". When nothing readable is left, as with "..", the hyphen
  // goes too and the number alone keeps the page apart. In the last row the kanji would take three
  // bytes of UTF-8 behind 47 letters, so it is dropped whole.
  struct {
    std::string name;
    const char* page;      // with the decoding table
    const char* bytesOnly;  // without it
  } cases[] = {
      {"SAMPLE.NEWS", "board-3-SAMPLE.NEWS.html", "board-3-SAMPLE.NEWS.html"},
      {"../x.y", "board-3-x.y.html", "board-3-x.y.html"},
      {"..", "board-3.html", "board-3.html"},
      {"a%3F?b#c d/e", "board-3-a_3F_b_c_d_e.html", "board-3-a_3F_b_c_d_e.html"},
      {sj("日本.NEWS"), "board-3-日本.NEWS.html", "board-3-NEWS.html"},
      // The trail bytes of ゲーム are "Q", "[" and 0x80: none is a letter of the name.
      {sj("ゲーム"), "board-3-ゲーム.html", "board-3.html"},
      {sj("趣味.将棋"), "board-3-趣味.将棋.html", "board-3.html"},
      // Marks that are no letters part the readable words; half-width kana stay.
      {sj("Ａ／Ｂ　ｶﾅ・x"), "board-3-Ａ_Ｂ_ｶﾅ_x.html", "board-3-x.html"},
      {"\x82", "board-3.html", "board-3.html"},  // a lead byte without its trail
      {std::string(300, 'A'), "board-3-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.html",
       "board-3-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.html"},
      // A character is never cut in two at the length limit.
      {std::string(47, 'A') + sj("字"), "board-3-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.html",
       "board-3-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pageName("board", 3, c.name, &table), c.page) << c.name;
    // Without a table the double-byte characters cannot be read, so only the ASCII part of a name
    // survives: "日本.NEWS" shrinks to "NEWS".
    EXPECT_EQ(pageName("board", 3, c.name), c.bytesOnly) << c.name;
  }
}
}  // namespace
