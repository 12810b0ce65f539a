#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scan/cut_bs.h"

namespace {
// BS, TAB and LF spelled out keep the rows readable.
std::string spell(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "BS") == 0) { out += '\b'; i += 2; }
    else if (s.compare(i, 3, "TAB") == 0) { out += '\t'; i += 3; }
    else if (s.compare(i, 2, "LF") == 0) { out += '\n'; i += 2; }
    else if (s.compare(i, 2, "^Z") == 0) { out += '\x1a'; i += 2; }
    else out += s[i++];
  }
  return out;
}

// The cleaned line, or kStop where the cleaner stops the run.
const std::string kStop = "<stop>";

std::string clean(std::string line) {
  char buf[1100];
  line.copy(buf, line.size());
  buf[line.size()] = '\0';
  size_t length = line.size();
  if (!cutBS(buf, length)) return kStop;
  EXPECT_EQ(length, std::strlen(buf)) << line;
  return buf;
}

struct Row {
  const char* input;
  const char* expected;
};

TEST(CutBS, CleansAsTheScreenShowedIt) {
  const Row rows[] = {
      {"", ""},
      {"BSBSBS", ""},
      {"abcBS", "ab"},
      {"abcBSBSX", "aX"},           // the c right of the cursor is dropped
      {"abcBSXLF", "abXLF"},
      {"BSBSab", "ab"},
      {"abBSBSBSBSc", "c"},
      {"TABX", "TABX"},
      {"abcdefghTABX", "abcdefghTABX"},
      {"aTABBSX", "aTABX"},          // the X lands inside the tab's span
      {"abcdefgBSBSBSTABZ", "abcdTABZ"},
      {"abc^ZX", "abX"},             // Ctrl-Z is a backspace
      {"ab BS BS", "ab"},            // the host's erase sequence
      {"abLFBS", "ab"},              // a backspace after the line end takes it
      // Past the first eight bytes, and in the last eight before the line end.
      {"abcdefghijBSLF", "abcdefghiLF"},
      {"abcdefghijklmnopq^ZLF", "abcdefghijklmnopLF"},
      {"abcdefghijklTABmLF", "abcdefghijklTABmLF"},
      {"ab\x01\x19\x1b" "cdefghijklmLF", "ab\x01\x19\x1b" "cdefghijklmLF"},  // other bytes below ESC
  };
  for (const Row& row : rows)
    EXPECT_EQ(clean(spell(row.input)), spell(row.expected)) << row.input;
}

TEST(CutBS, MovesDoubleByteCharactersWhole) {
  const std::string kanji = "\x93\x64";  // 電
  EXPECT_EQ(clean(kanji + "\b"), "\x93");
  EXPECT_EQ(clean(kanji + "\b\b"), "");
  // The partner of a lead byte is taken whatever it is.
  EXPECT_EQ(clean("\x93\b" "a"), "\x93\b" "a");
  EXPECT_EQ(clean("\x93\t" "a"), "\x93\t" "a");
  EXPECT_EQ(clean("\x93\n"), "\x93\n");
  // A lone lead byte at the end stays as the last byte.
  EXPECT_EQ(clean("ab\x93"), "ab\x93");
  // Half-width katakana is a single column.
  EXPECT_EQ(clean("\xb1\xb2\b"), "\xb1");
  // After a backspace: a character written over half of another, a lone
  // lead byte, and a tab after both.
  EXPECT_EQ(clean(kanji + "\b" + kanji + "x"), "\x93" + kanji + "x");
  EXPECT_EQ(clean("ab\b\x93"), "a\x93");
  EXPECT_EQ(clean(kanji + "x\b\b\tz"), "\x93\tz");
}

TEST(CutBS, StopsPastColumn1023) {
  EXPECT_EQ(clean(std::string(127, '\t') + "abcdefg"), std::string(127, '\t') + "abcdefg");
  EXPECT_EQ(clean(std::string(128, '\t')), kStop);
  EXPECT_EQ(clean(std::string(127, '\t') + "abcdefgh"), kStop);
  // A line with nothing to clean as well.
  EXPECT_EQ(clean(std::string(1023, 'a')), std::string(1023, 'a'));
  EXPECT_EQ(clean(std::string(1024, 'a')), kStop);
  EXPECT_EQ(clean(std::string(1022, 'a') + "\x93"), kStop);
  // And one with a backspace, cleaned in place.
  EXPECT_EQ(clean(std::string(1023, 'a') + "\b"), std::string(1022, 'a'));
  EXPECT_EQ(clean(std::string(1024, 'a') + "\b"), kStop);
  EXPECT_EQ(clean("\b" + std::string(1022, 'a') + "\x93"), kStop);
}
}  // namespace
