// The board selection list: the format file named after the first of two
// file arguments, its entries as a 128-byte line reader reads them, and the
// boards it lets through.
#include <gtest/gtest.h>

#include <string>

#include "board_cases.h"

namespace {
const std::string kNote5 = "Note 5    TARO      94/05/10 21:03\n";
const std::string kNote6 = "Note 6    HANAKO    94/05/11 08:15\n";
const std::string kEnd = "-- SCAN COMPLETED --\n";
const std::string kTwoBoards =
    logOf("<ABC.DEF>\n" + kNote5 + "[ BASENOTE ]\n" + kEnd + "<GHI.JKL>\n" + kNote6 + "[ BASENOTE ]\ntext\n" + kEnd);
const Files kAbcCut = {{"ABC/DEF.005", fileOf(kNote5 + "[ BASENOTE ]\n")}};
const std::string kAbcScreen = headerNotice("<ABC.DEF>\n") + " Create new Directory :ABC\n" + kNewNote +
                               "File:DEF.005\n" + headerNotice("<GHI.JKL>\n");
const std::string kNoneScreen = headerNotice("<ABC.DEF>\n") + headerNotice("<GHI.JKL>\n");

std::string lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line;
  return out;
}

TEST(BoardSelectionList, CutsOnlyTheListedBoards) {
  std::string longName = "<ABC." + std::string(130, 'x') + ">\n";
  std::string name127 = "<ABC." + std::string(120, 'x') + ">\n";
  ASSERT_EQ(name127.size(), 127u);
  std::string prefix127 = std::string(120, 'x') + ".005";
  const BoardCut cuts[] = {
      {"a listed board is cut, the other announced and skipped", kTwoBoards, {"SEL"},
       {{"SEL.fmt", "<ABC.DEF>\r\n"}}, kAbcCut, kAbcScreen},
      {"carriage returns make no difference", kTwoBoards, {"SEL"}, {{"SEL.fmt", "<ABC.DEF>\r\r\n"}}, kAbcCut,
       kAbcScreen},
      {"so does their absence", kTwoBoards, {"SEL"}, {{"SEL.fmt", "<ABC.DEF>\n"}}, kAbcCut, kAbcScreen},
      {"listed twice is listed once", kTwoBoards, {"SEL"}, {{"SEL.fmt", "<ABC.DEF>\n<ABC.DEF>\n"}}, kAbcCut,
       kAbcScreen},
      {"the 32nd entry counts", kTwoBoards, {"SEL"}, {{"SEL.fmt", lines(31, "<X.Y>\n") + "<ABC.DEF>\n"}}, kAbcCut,
       kAbcScreen},
      {"a last entry without its line end never matches", kTwoBoards, {"SEL"},
       {{"SEL.fmt", "<X.Y>\n<ABC.DEF>"}}, {}, kNoneScreen},
      {"a trailing blank or another case does not match", kTwoBoards, {"SEL"},
       {{"SEL.fmt", "<ABC.DEF> \n<abc.def>\n<ABC.DEF >\n"}}, {}, kNoneScreen},
      {"an empty format file lists nothing: every board is cut", kTwoBoards, {"SEL"}, {{"SEL.fmt", ""}},
       {{"ABC/DEF.005", fileOf(kNote5 + "[ BASENOTE ]\n")}, {"GHI/JKL.006", fileOf(kNote6 + "[ BASENOTE ]\ntext\n")}},
       headerNotice("<ABC.DEF>\n") + " Create new Directory :ABC\n" + kNewNote + "File:DEF.005\n" +
           headerNotice("<GHI.JKL>\n") + " Create new Directory :GHI\n" + kNewNote + "File:JKL.006\n"},
      {"a header of 127 bytes with its line end can be listed",
       logOf(name127 + kNote5 + "[ BASENOTE ]\n" + kEnd), {"SEL"}, {{"SEL.fmt", name127}},
       {{"ABC/" + prefix127, fileOf(kNote5 + "[ BASENOTE ]\n")}},
       headerNotice(name127) + " Create new Directory :ABC\n" + kNewNote + "File:" + prefix127 + "\n"},
      {"a longer one never: its line is split into entries", logOf(longName + kNote5 + kEnd), {"SEL"},
       {{"SEL.fmt", longName + longName.substr(0, 127) + "\n" + longName.substr(127)}}, {}, headerNotice(longName)},
  };
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

TEST(BoardSelectionList, IsReadFromTheFirstArgumentUpToItsFirstDot) {
  struct Row {
    const char* argument;
    const char* formatFile;
  } rows[] = {{"SEL", "SEL.fmt"},         {"SEL.TXT", "SEL.fmt"}, {"SEL.OLD.TXT", "SEL.fmt"},
              {"lists/SEL", "lists/SEL.fmt"}, {"../SEL", ".fmt"},    {"./lists/SEL", ".fmt"}};
  for (const Row& row : rows) {
    Sandbox box;
    box.write(row.formatFile, "<GHI.JKL>\n");
    box.write("A.LOG", kTwoBoards);
    RunResult r = box.run({row.argument, "A.LOG"});
    EXPECT_EQ(r.code, 0) << row.argument;
    EXPECT_FALSE(box.exists("ABC")) << row.argument;
    EXPECT_EQ(box.read("GHI/JKL.006"), fileOf(kNote6 + "[ BASENOTE ]\ntext\n")) << row.argument;
  }
}

TEST(BoardSelectionList, StopsTheRunWithCode7BeforeAnyLogIsCut) {
  struct Row {
    const char* what;
    Files before;
    const char* fault;
    const char* stderrHas;
  } rows[] = {
      {"no format file", {}, "", ""},
      {"33 entries", {{"SEL.fmt", lines(33, "<A.B>\n")}}, "", "SEL.fmt holds more than 32 board entries"},
      {"31 lines and one that is two entries", {{"SEL.fmt", lines(31, "<A.B>\n") + std::string(200, 'x') + "\n"}},
       "", "more than 32"},
      {"a format file that cannot be read", {{"SEL.fmt", "<ABC.DEF>\n"}}, "read:1", "cannot read SEL.fmt"},
  };
  for (const Row& row : rows) {
    Sandbox box;
    for (const auto& [name, bytes] : row.before) box.write(name, bytes);
    box.write("A.LOG", kTwoBoards);
    RunResult r = *row.fault ? box.runWithFault(row.fault, {"-d", "SEL", "A.LOG"}) : box.run({"-d", "SEL", "A.LOG"});
    EXPECT_EQ(r.code, 7) << row.what;
    EXPECT_EQ(r.out, kBanner + std::string("Format file open error !\n")) << row.what;
    EXPECT_NE(r.err.find(row.stderrHas), std::string::npos) << row.what << ": " << r.err;
    Files want = row.before;
    want["A.LOG"] = kTwoBoards;
    EXPECT_EQ(box.files(), want) << row.what;
  }
}
}  // namespace
