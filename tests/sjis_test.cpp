#include <gtest/gtest.h>

#include "text/sjis.h"
#include "text/stamp.h"

namespace {
TEST(Sjis, LeadBytes) {
  EXPECT_FALSE(isLeadByte(0x80));
  EXPECT_TRUE(isLeadByte(0x81));
  EXPECT_TRUE(isLeadByte(0x9f));
  EXPECT_FALSE(isLeadByte(0xa1));  // half-width katakana
  EXPECT_FALSE(isLeadByte(0xdf));
  EXPECT_TRUE(isLeadByte(0xe0));
  EXPECT_TRUE(isLeadByte(0xfc));
  EXPECT_FALSE(isLeadByte(0xfd));
}

TEST(Sjis, LengthCountsCharacters) {
  EXPECT_EQ(jstrlen(""), 0);
  EXPECT_EQ(jstrlen("abc"), 3);
  EXPECT_EQ(jstrlen("(\x93\x64\x95\xb6"), 3);
  EXPECT_EQ(jstrlen("\xb1\xb2"), 2);
  EXPECT_EQ(jstrlen("a\x93"), 1);  // a lead byte before the NUL ends the text
}

TEST(Sjis, ComparesByCharacter) {
  struct Row {
    const char* a;
    const char* b;
    int count;  // 0: whole texts
    int expected;
  } rows[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", 0, -1},
      {"abd", "abc", 0, 1},
      {"ab", "abc", 0, -1},
      {"\x93\x64\x95\xb6xyz", "\x93\x64\x95\xb6", 2, 0},  // two characters, four bytes
      {"\x93\x64q", "\x93\x64\x95\xb6", 2, -1},
      {"\x93", "", 0, 0},                     // a lone lead byte is the end
      {"\x93\x64", "\x93\x65", 1, -1},        // trail bytes decide
      {"\xe0\x40", "\x9f\xfc", 1, 1},         // unsigned 16-bit order
      {"\xb1", "a", 1, 1},                    // unsigned byte order
      {"\xb1", "\x81\x40", 0, -1},            // a character, not a byte: 0xb1 < 0x8140
      {"\x93\x64", "\x93", 0, 1},             // a trail byte against the end
      {"ab\x93", "ab", 0, 0},                 // a lone lead byte after equal bytes
      {"ab", "ab\x93\x64", 0, -1},
      {"\x81\x81\xb1", "\x81\x81\x81\x40", 0, -1},  // after a character whose trail looks like a lead
      {"\x81\x81\x40", "\x81\x82", 0, -1},          // unequal trails that look like leads
      {"Subject: x", "Subject: ", 9, 0},
      {"Subject:", "Subject: ", 9, -1},
  };
  for (const Row& row : rows) {
    int got = row.count ? jstrncmp(row.a, row.b, row.count) : jstrcmp(row.a, row.b);
    EXPECT_EQ(got, row.expected) << row.a << " / " << row.b;
  }
}

TEST(CaptureStamp, PadsWithBlanks) {
  char out[kStampSize];
  // 14 May 1994, 22:08:12.
  formatCaptureStamp(out, uint16_t((14 << 9) | (5 << 5) | 14), uint16_t((22 << 11) | (8 << 5) | 6));
  EXPECT_STREQ(out, "\x81\xa1\x81\xa1\x81\xa1    TIME: 1994- 5-14 22: 8:12   \x81\xa1\x81\xa1\x81\xa1\n");
  formatCaptureStamp(out, uint16_t((21 << 9) | (3 << 5) | 7), uint16_t((1 << 11) | (2 << 5) | 29));
  EXPECT_STREQ(out, "\x81\xa1\x81\xa1\x81\xa1    TIME: 2001- 3- 7  1: 2:58   \x81\xa1\x81\xa1\x81\xa1\n");
}
}  // namespace
