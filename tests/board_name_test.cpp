// Board names to directories and note file names, without the disk: the
// derivation the note files of years of logs depend on, and the forms a
// hostile header cannot turn into a path outside the start directory.
#include <gtest/gtest.h>

#include <string>

#include "board/board_name.h"
#include "board/board_state.h"
#include "support/sandbox.h"

namespace {
struct NameRow {
  std::string header;
  std::string boardDir;
  std::string notePrefix;
  bool nested;
  bool usable;
};

TEST(DeriveBoardName, GivesDirectoryPrefixAndLevels) {
  const NameRow rows[] = {
      {"<ABC.DEF>\n", "ABC", "DEF.", false, true},
      {"<ABC.DEF.GHI>\n", "ABC/DEF", "GHI.", true, true},
      {"<ABCDEFGHI.XYZ>\n", "ABCDEFGH", "XYZ.", false, true},
      // Beyond the shapes the host uses.
      {"<ABCDEFGHIJKL.XYZ>\n", "ABCDEFGH", "XYZ.", false, true},
      {"<ABCDEFGHIJ.K.L>\n", "ABCDEFGHIJ/K", "L.", true, true},
      {"<A.B.C.D>\n", "A/B", "C.D.", true, true},
      {"<abc.Def>\n", "abc", "Def.", false, true},
      {sj("<掲示板.雑談>\n"), sj("掲示板"), sj("雑談."), false, true},
      // The name ends two bytes before the line's end, whatever they are.
      {"<ABC.DEF>", "ABC", "DE.", false, true},
      {"<ABC.DEF>x\n", "ABC", "DEF>.", false, true},
      // No ".": the directory keeps ">" and the line end, which the old
      // system refused, so the notes went to the start directory.
      {"<ABC>\n", "ABC>\n", "ABC.", false, false},
      {"<ABC\n", "ABC\n", "AB.", false, false},
      {"<\n", "\n", ".", false, false},
      {"(l/TAB) go next  (BS) return  (^D) quit : \n", "l_TAB) go next  (BS) return  (^D) quit : \n",
       "l_TAB) go next  (BS) return  (^D) quit :.", false, false},
      {"<..", "__", ".", false, false},
      // Empty parts and bytes the old system refused in directory names.
      {"<.DEF>\n", "", "DEF.", false, false},
      {"<ABC..GHI>\n", "ABC/", "GHI.", true, false},
      {"<A*B.C>\n", "A*B", "C.", false, false},
      {"<A B.C>\n", "A B", "C.", false, true},
      {"<A\tB.C>\n", "A\tB", "C.", false, false},
      // Names that would leave the start directory.
      {"<../../X.Y>\n", "/", "_.._X.Y.", true, false},
      {"<ABC.../../Z>\n", "ABC/", "._.._Z.", true, false},
      {"<A/B.C>\n", "A_B", "C.", false, false},
      {"<AB.C/D>\n", "AB", "C_D.", false, true},
      {"<A.B/C.D>\n", "A/B_C", "D.", true, false},
      {"</etc.passwd>\n", "_etc", "passwd.", false, false},
  };
  for (const NameRow& row : rows) {
    BoardName name;
    deriveBoardName(row.header.c_str(), name);
    EXPECT_EQ(name.boardDir, row.boardDir) << row.header;
    EXPECT_EQ(name.notePrefix, row.notePrefix) << row.header;
    EXPECT_EQ(name.nested, row.nested) << row.header;
    EXPECT_EQ(name.dirUsable, row.usable) << row.header;
  }
}

TEST(DeriveBoardName, MakesTheParentOnlyWhenItsNameIsUsable) {
  BoardName name;
  deriveBoardName("<ABC.D>F.GHI>\n", name);
  EXPECT_EQ(std::string(name.parentDir), "ABC");
  EXPECT_TRUE(name.parentUsable);
  EXPECT_FALSE(name.dirUsable);
  deriveBoardName("<A:C.DEF.GHI>\n", name);
  EXPECT_FALSE(name.parentUsable);
  EXPECT_FALSE(name.dirUsable);
}

TEST(IsDosDirectoryName, RefusesWhatTheOldSystemRefused) {
  for (const char* bad : {"", "A.B", ".", "..", "A\"B", "A*", "A+", "A,", "A/", "A:", "A;", "A<", "A=", "A>", "A?",
                          "A[", "A\\", "A]", "A|", "A\n", "\x1b",
                          // After a lead byte, a byte that cannot be a trail byte is one of its own.
                          "A\x83\t", "\x83\x1b", "\x83\n", "\x83?"})
    EXPECT_FALSE(isDosDirectoryName(bad, std::string(bad).size())) << bad;
  // Trail bytes 5B, 5C, 5D and 7C belong to their characters.
  for (std::string good : {std::string("ABC"), std::string("A B"), sj("表示"), sj("ソフト"), std::string("\x83\x5b"),
                           std::string("\x83\x7c"), std::string("\xb1\xb2"), std::string("~!@#$%&'()-_^`{}")})
    EXPECT_TRUE(isDosDirectoryName(good.c_str(), good.size())) << good;
}

struct NoteRow {
  const char* prefix;
  std::string noteLine;
  const char* fileName;
  int number;
};

TEST(BuildNoteFileName, PutsZerosInFrontOfTheNumberText) {
  const NoteRow rows[] = {
      {"DEF.", "Note 5    TARO      94/05/10 21:03\n", "DEF.005", 5},
      {"DEF.", "Note 42   TARO\n", "DEF.042", 42},
      {"DEF.", "Note 123  TARO\n", "DEF.123", 123},
      {"DEF.", "Note 999 TARO\n", "DEF.999", 999},
      {"DEF.", "Note 07   TARO\n", "DEF.0007", 7},
      {"DEF.", "Note 5-1  TARO\n", "DEF.005-1", 5},
      {"DEF.", "Note 5\n", "DEF.005", 5},
      {"DEF.", "Note 12", "DEF.012", 12},
      // Numbers outside 1 to 999 get no zeros and keep every digit.
      {"DEF.", "Note 0    TARO\n", "DEF.0", 0},
      {"DEF.", "Note 1234 TARO\n", "DEF.1234", 1234},
      {"DEF.", "Note 123456 TARO\n", "DEF.123456", 32767},
      {"DEF.", "Note -5   TARO\n", "DEF.-5", -5},
      {"DEF.", "Note abc  TARO\n", "DEF.abc", 0},
      {"DEF.", "Note  5   TARO\n", "DEF.", 0},
      {"DEF.", "Note\n", "DEF.", 0},
      {"DEF.", "Note", "DEF.", 0},
      {"DEF.", "NoteXYZWVUT\n", "DEF.YZWV", 0},
      // Nothing from the log becomes a path.
      {"DEF.", "Note 5/.. TARO\n", "DEF.005_..", 5},
      {"DEF.", "Note ../ TARO\n", "DEF..._", 0},
      {".", "Note\n", "_", 0},
      {"..", "Note\n", "__", 0},
      {".", "Note 1\n", ".001", 1},
  };
  for (const NoteRow& row : rows) {
    char out[kNoteFileNameSize];
    int16_t number = buildNoteFileName(row.prefix, row.noteLine.c_str(), out);
    EXPECT_EQ(std::string(out), row.fileName) << row.noteLine;
    EXPECT_EQ(number, row.number) << row.noteLine;
  }
}

TEST(BuildNoteFileName, HoldsTheLongestNameALogCanGive) {
  BoardName name;
  std::string header = "<" + std::string(252, 'A') + ">\n";
  deriveBoardName(header.c_str(), name);
  std::string note = "Note " + std::string(250, '9') + "\n";
  char out[kNoteFileNameSize];
  buildNoteFileName(name.notePrefix, note.c_str(), out);
  EXPECT_EQ(std::string(out), std::string(252, 'A') + "." + std::string(250, '9'));
}

TEST(ArchiveName, IsTheLogsDateSinceNineteenHundred) {
  struct Row {
    int year, month, day;
    const char* name;
  } rows[] = {{1994, 5, 14, "94-5-14"}, {2001, 3, 7, "101-3-7"}, {2000, 12, 31, "100-12-31"}, {1980, 1, 1, "80-1-1"}};
  for (const Row& r : rows) {
    char out[32];
    archiveName(uint16_t(((r.year - 1980) << 9) | (r.month << 5) | r.day), out, sizeof out);
    EXPECT_STREQ(out, r.name);
  }
}
}  // namespace
