// The board selection list: the format file named after the first of two
// file arguments, its entries as a 128-byte line reader reads them, and the
// boards it lets through.
#include <gtest/gtest.h>

#include <string>

#include "board_cases.h"

namespace {
// The note number and the board's second part meet in the file name: note 5 under <ABC.DEF>
// becomes ABC/DEF.005, and note 6 under <GHI.JKL> becomes GHI/JKL.006.
const std::string kNote5 = "Note 5    TARO      94/05/10 21:03\n";
const std::string kNote6 = "Note 6    HANAKO    94/05/11 08:15\n";
const std::string kEnd = "-- SCAN COMPLETED --\n";
const std::string kTwoBoards =
    logOf("<ABC.DEF>\n" + kNote5 + "[ BASENOTE ]\n" + kEnd + "<GHI.JKL>\n" + kNote6 + "[ BASENOTE ]\ntext\n" + kEnd);
// The expected file stops before kEnd: the closing scan line ends the note and is not part of it.
const Files kAbcCut = {{"ABC/DEF.005", fileOf(kNote5 + "[ BASENOTE ]\n")}};
// The second board's header is announced although it is skipped. A run that cut it would go on
// with "Create new Directory :GHI" and its file line, as the row with the empty format file
// expects.
const std::string kAbcScreen = headerNotice("<ABC.DEF>\n") + " Create new Directory :ABC\n" + kNewNote +
                               "File:DEF.005\n" + headerNotice("<GHI.JKL>\n");
const std::string kNoneScreen = headerNotice("<ABC.DEF>\n") + headerNotice("<GHI.JKL>\n");
// What a run says after it when its format file kept none of the boards met.
std::string keptNone(const std::string& boards) {
  // `boards` comes in ready joined with ", ". The "snipwell: " in front of the message is not part
  // of this text; the test that reads stderr directly adds it.
  return "SEL.fmt kept none of the boards met (" + boards +
         "): no board was cut; an entry keeps a board when it equals its header line, as the screen shows it\n";
}
const std::string kKeptNone = keptNone("<ABC.DEF>, <GHI.JKL>");

// Repeated entries are not merged before they are counted, so one line repeated is enough to reach
// the limit: 31 copies and one more entry make the 32 still allowed, 33 copies are refused.
std::string lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line;
  return out;
}

TEST(BoardSelectionList, CutsOnlyTheListedBoards) {
  // The lengths sit on both sides of what a 128-byte buffer holds beside its terminator. "<ABC."
  // is 5 bytes and ">" with the line end 2, so 130 x's give 137 bytes, which are read as 127 and
  // 10, while 120 x's give exactly 127.
  std::string longName = "<ABC." + std::string(130, 'x') + ">\n";
  std::string name127 = "<ABC." + std::string(120, 'x') + ">\n";
  ASSERT_EQ(name127.size(), 127u);
  std::string prefix127 = std::string(120, 'x') + ".005";
  // A row holds what it shows, the log, the arguments, the files beforehand, the files cut and the
  // screen; rows whose list lets no board through add the report. An entry must equal the header
  // with its line end. After 127 x's, "<ABC.DEF>" is therefore a second entry without a line end
  // and matches nothing, whereas a short last line is completed. Ctrl-z ends the list, so the
  // <GHI.JKL> behind it does not count.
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
      {"a last line without its line end gets one", kTwoBoards, {"SEL"}, {{"SEL.fmt", "<X.Y>\n<ABC.DEF>"}},
       kAbcCut, kAbcScreen},
      {"so does one that a ctrl-z ends", kTwoBoards, {"SEL"}, {{"SEL.fmt", "<ABC.DEF>\x1a<GHI.JKL>\n"}}, kAbcCut,
       kAbcScreen},
      {"the tail of a longer last line gets none", kTwoBoards, {"SEL"},
       {{"SEL.fmt", std::string(127, 'x') + "<ABC.DEF>"}}, {}, kNoneScreen, kKeptNone},
      {"a trailing blank or another case does not match", kTwoBoards, {"SEL"},
       {{"SEL.fmt", "<ABC.DEF> \n<abc.def>\n<ABC.DEF >\n"}}, {}, kNoneScreen, kKeptNone},
      {"an empty format file lists nothing: every board is cut", kTwoBoards, {"SEL"}, {{"SEL.fmt", ""}},
       {{"ABC/DEF.005", fileOf(kNote5 + "[ BASENOTE ]\n")}, {"GHI/JKL.006", fileOf(kNote6 + "[ BASENOTE ]\ntext\n")}},
       headerNotice("<ABC.DEF>\n") + " Create new Directory :ABC\n" + kNewNote + "File:DEF.005\n" +
           headerNotice("<GHI.JKL>\n") + " Create new Directory :GHI\n" + kNewNote + "File:JKL.006\n"},
      {"a header of 127 bytes with its line end can be listed",
       logOf(name127 + kNote5 + "[ BASENOTE ]\n" + kEnd), {"SEL"}, {{"SEL.fmt", name127}},
       {{"ABC/" + prefix127, fileOf(kNote5 + "[ BASENOTE ]\n")}},
       headerNotice(name127) + " Create new Directory :ABC\n" + kNewNote + "File:" + prefix127 + "\n"},
      {"a longer one never: its line is split into entries", logOf(longName + kNote5 + kEnd), {"SEL"},
       {{"SEL.fmt", longName + longName.substr(0, 127) + "\n" + longName.substr(127)}}, {}, headerNotice(longName),
       keptNone(longName.substr(0, 127))},
  };
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

// A format file is read as the user saved it: in Shift-JIS, as the headers
// are, or in UTF-8, converted as a log is.
TEST(BoardSelectionList, KeepsTheBoardsItNamesInEitherEncoding) {
  const std::string log = logOf("<掲示板.雑談>\n" + kNote5 + "[ BASENOTE ]\n" + kEnd + "<GHI.JKL>\n" + kNote6 +
                                "[ BASENOTE ]\ntext\n" + kEnd);
  // The file name is expected in Shift-JIS bytes whichever encoding the format file has; the first
  // two rows share this value.
  const Files kept = {{sj("掲示板/雑談.005"), fileOf(kNote5 + "[ BASENOTE ]\n")}};
  const std::string keptScreen = headerNotice("<掲示板.雑談>\n") + " Create new Directory :掲示板\n" + kNewNote +
                                 "File:雑談.005\n" + headerNotice("<GHI.JKL>\n");
  const std::string noneScreen = headerNotice("<掲示板.雑談>\n") + headerNotice("<GHI.JKL>\n");
  // The third row also leaves out the last line end, so the entry must be both converted and
  // completed before it equals the header. In the last row the four-byte character keeps the entry
  // from equalling the header, and both boards are skipped.
  const BoardCut cuts[] = {
      {"Shift-JIS", log, {"SEL"}, {{"SEL.fmt", logOf("<掲示板.雑談>\n")}}, kept, keptScreen},
      {"UTF-8", log, {"SEL"}, {{"SEL.fmt", "<掲示板.雑談>\r\n"}}, kept, keptScreen},
      {"UTF-8, one character of three bytes among ASCII ones", logOf("<ABC.x将>\n" + kNote5 + kEnd), {"SEL"},
       {{"SEL.fmt", "<X.Y>\n<ABC.x将>"}}, {{sj("ABC/x将.005"), fileOf(kNote5)}},
       headerNotice("<ABC.x将>\n") + " Create new Directory :ABC\n" + kNewNote + "File:x将.005\n"},
      {"UTF-8 with a character Shift-JIS has not: that entry keeps nothing", log, {"SEL"},
       {{"SEL.fmt", "<掲示板.雑談\xf0\x9f\x98\x80>\n"}}, {}, noneScreen, keptNone(sj("<掲示板.雑談>") + ", <GHI.JKL>")},
  };
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

// The first three boards met are named, each once, however many logs met them.
TEST(BoardSelectionList, AListThatKeptNoneOfTheBoardsMetIsReportedAfterTheRun) {
  Sandbox box;
  // The " x" behind the name makes the entry differ from the header line, so the list is not empty
  // and yet keeps nothing.
  box.write("SEL.fmt", "<ABC.DEF> x\n");
  box.write("A.LOG", kTwoBoards);
  // <GHI.JKL> is met a second time here and adds nothing. With <M.N> and <P.Q> the two logs hold
  // four different boards: three are named and the fourth becomes "...".
  box.write("B.LOG", logOf("<GHI.JKL>\n" + kNote6 + "<M.N>\n" + kNote5 + "<P.Q>\n" + kNote6 + kEnd));
  RunResult r = box.run({"SEL", "*.LOG"});
  // A list that kept nothing is reported but is no failure.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "snipwell: " + keptNone("<ABC.DEF>, <GHI.JKL>, <M.N>, ..."));
  EXPECT_NE(r.out.find("Fin."), std::string::npos);
  // One board kept is enough to say nothing.
  box.write("SEL.fmt", "<P.Q>\n");
  EXPECT_EQ(box.run({"--again", "SEL", "*.LOG"}).err, "");
  // Nor is a run that met no board told of it.
  box.write("SEL.fmt", "<ABC.DEF> x\n");
  box.write("C.LOG", logOf("-- entering room\n[a] one\n-- exit --\n"));
  EXPECT_EQ(box.run({"SEL", "C.LOG"}).err, "");
}

// A "." in a directory of the argument is no extension.
TEST(BoardSelectionList, IsReadFromTheFirstArgumentUpToTheFirstDotOfItsLastPart) {
  // "SEL.OLD.TXT" gives SEL.fmt and not SEL.OLD.fmt, because the name is cut at the first dot. In
  // "conf.d/sel" the dot comes before the last slash and does not count.
  struct Row {
    std::string argument;  ///< "{box}" stands for the sandbox's absolute path
    const char* formatFile;
    const char* cwd;       ///< where the run starts, below the sandbox
  } rows[] = {
      {"SEL", "SEL.fmt", ""},           {"SEL.TXT", "SEL.fmt", ""},        {"SEL.OLD.TXT", "SEL.fmt", ""},
      {"lists/SEL", "lists/SEL.fmt", ""}, {"./sel", "sel.fmt", ""},          {"conf.d/sel", "conf.d/sel.fmt", ""},
      {"{box}/a.b/sel", "a.b/sel.fmt", ""}, {"../SEL.TXT", "SEL.fmt", "sub"}, {"./lists/SEL", "lists/SEL.fmt", ""},
  };
  for (const Row& row : rows) {
    Sandbox box;
    // The list names the second board only. Had it been taken as empty, ABC would be cut too, so
    // the missing directory shows that this very file was read.
    box.write(row.formatFile, "<GHI.JKL>\n");
    // The log and the boards belong to the directory the run starts in, while the format file's
    // path counts from the sandbox: "../SEL.TXT" started in sub finds SEL.fmt one level up.
    std::string start = *row.cwd ? std::string(row.cwd) + "/" : "";
    box.write(start + "A.LOG", kTwoBoards);
    std::string argument = row.argument;
    if (argument.compare(0, 5, "{box}") == 0) argument = box.dir() + argument.substr(5);
    RunResult r = box.run({argument, "A.LOG"}, {}, row.cwd);
    EXPECT_EQ(r.code, 0) << row.argument << ": " << r.err;
    EXPECT_FALSE(box.exists(start + "ABC")) << row.argument;
    EXPECT_EQ(box.read(start + "GHI/JKL.006"), fileOf(kNote6 + "[ BASENOTE ]\ntext\n")) << row.argument;
  }
}

TEST(BoardSelectionList, StopsTheRunWithCode7BeforeAnyLogIsCut) {
  // An empty `fault` means an ordinary run. In the third row the 200 x's are split after 127 bytes
  // into two entries, so 32 lines make 33 entries.
  struct Row {
    const char* what;
    Files before;
    const char* fault;
    const char* stderrHas;
  } rows[] = {
      {"no format file", {}, "", "cannot open SEL.fmt: No such file or directory"},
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
    // The whole output is compared: no board header was announced before the run stopped.
    EXPECT_EQ(r.out, kBanner + std::string("Format file open error !\n")) << row.what;
    EXPECT_NE(r.err.find(row.stderrHas), std::string::npos) << row.what << ": " << r.err;
    // Comparing every file shows that the log still has its bytes and that no directory or note
    // file was added.
    Files want = row.before;
    want["A.LOG"] = kTwoBoards;
    EXPECT_EQ(box.files(), want) << row.what;
  }
}
}  // namespace
