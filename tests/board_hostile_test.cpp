// Board input that is not what the host sends: headers and note lines of
// any shape, and logs that end anywhere inside a board. None may crash the
// cutter, reach outside the start directory, or lose a note file the user
// had. The start directory here is start/ inside the sandbox, so anything
// written beside or above it shows up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_cases.h"

namespace {
const std::string kEnd = "-- SCAN COMPLETED --\n";

// Every note line shape after one header, each opening a base note.
std::string notesOfAnyShape() {
  std::string out;
  for (const char* note : {"Note 5    TARO\n", "Note ../../x\n", "Note 5/../..\n", "Note\n", "Note 99999\n",
                           "Note -1   X\n", "Note 0    X\n", "Note ./\n", "Note /\n", "Note 1234567\n"})
    out += std::string(note) + "[ BASENOTE ]\nTitle: t\ntext\n";
  return out;
}

bool allBelowStart(const Files& files, std::string& stray) {
  for (const auto& entry : files)
    if (entry.first.rfind("start/", 0) != 0) {
      stray = entry.first;
      return false;
    }
  return true;
}

// Every file of `before` is still there, grown at most, or kept beside itself.
void expectNothingLost(const Files& before, const Files& after, const std::string& what) {
  for (const auto& [name, bytes] : before) {
    bool kept = false;
    for (const auto& [otherName, otherBytes] : after) {
      bool sameOrBeside = otherName == name || otherName.rfind(name + ".", 0) == 0;
      if (sameOrBeside && otherBytes.compare(0, bytes.size(), bytes) == 0) kept = true;
    }
    EXPECT_TRUE(kept) << what << ": " << name << " was lost";
  }
}

TEST(HostileBoards, StayInsideTheStartDirectoryAndLoseNothing) {
  const std::vector<std::string> headers = {
      "<../../X.Y>\n", "<ABC.../../Z>\n", "</etc.passwd>\n", "<A/B.C>\n", "<..>\n", "<.>\n", "<...>\n",
      "<../X>\n", "<ABC./..>\n", "<ABC.DEF./>\n", "<ABC../..>\n", "<ABC.DEF/../..>\n", "<A.B.C.D.E>\n",
      "<ABC>\n", "<\x80\xff\xfe.\xa0\x81>\n", "<\x81\x5c..\x81\x5c.\x81\x5c>\n", "<A:B.C|D>\n", "<..\n", "<../\n",
      "<\n", "<" + std::string(200, 'A') + ".B>\n", "<A." + std::string(200, '.') + ">\n",
      "<" + std::string(120, 'A') + "." + std::string(120, 'B') + ">\n",
      "(l/TAB) go next  (BS) return  (^D) quit : \n"};
  FakeArchiver lha("exit 1");
  for (const std::string& header : headers) {
    // The scan prompt cannot open a capture by itself; a header first.
    std::string log = logOf("<ABC.DEF>\n") + header + dos(notesOfAnyShape() + kEnd);
    Sandbox box;
    box.write("start/A.LOG", log);
    RunResult first = box.run({"--archiver", "lha", "A.LOG"}, {lha.pathVariable()}, "start");
    EXPECT_EQ(first.code, 0) << header << first.err;
    Files once = box.files();
    std::string stray;
    EXPECT_TRUE(allBelowStart(once, stray)) << header << ": " << stray;

    // The same notes again, and changed: compared, kept and set aside.
    box.write("start/A.LOG", log);
    RunResult again = box.run({"--archiver", "lha", "A.LOG"}, {lha.pathVariable()}, "start");
    EXPECT_EQ(again.code, 0) << header << again.err;
    std::string changed = logOf("<ABC.DEF>\n") + header;
    for (const char* note : {"Note 5    TARO\n", "Note ../../x\n", "Note\n", "Note /\n"})
      changed += dos(std::string(note) + "[ BASENOTE ]\nTitle: other\nother\nother\n");
    box.write("start/A.LOG", changed + dos(kEnd));
    RunResult third = box.run({"--archiver", "lha", "A.LOG"}, {lha.pathVariable()}, "start");
    EXPECT_EQ(third.code, 0) << header << third.err;
    Files after = box.files();
    EXPECT_TRUE(allBelowStart(after, stray)) << header << ": " << stray;
    once.erase("start/A.LOG");
    once.erase("start/telegram.log");
    expectNothingLost(once, after, header);
  }
}

TEST(HostileBoards, ANoteNameTooLongForTheSystemEndsTheRunWithCode2) {
  Sandbox box;
  std::string header = "<" + std::string(252, 'A') + ">\n";
  std::string log = dos(header + "Note 5    TARO\n[ BASENOTE ]\n" + kEnd);
  box.write("A.LOG", log);
  RunResult r = box.run({"-d", "A.LOG"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"telegram.log", stampLine()}}));
}

// A board log that has everything: a kept, a changed and a new note, a
// response, a sent mail, a second board, the scan prompt.
std::string richBoardLog() {
  return "<ABC.DEF>\nType [?] for help.\n"
         "Note 5    TARO\n[ BASENOTE ]\nTitle: five\nline one\nline two\n"
         "Note 5-1  JIRO\nTitle: Re\nreply\n\x1b[m\n"
         "Note 6    HANAKO\n[ BASENOTE ]\nTitle: six changed\nnew six\nnew six two\n"
         "[\x83\x81\x81\x5b\x83\x8b\x91\x97\x90\x4d]\nhello\n.\n"
         "Note 7    KING\n[ BASENOTE ]\nTitle: seven\nseven\nOPEN> 7\n"
         "(l/TAB) go next  (BS) return  (^D) quit : \n"
         "<ABC.DEF.GHI>\nNote 1    X\n[ BASENOTE ]\nTitle: one\n"
         "\x1b[36m----  Response  ----\n" +
         kEnd;
}

TEST(HostileBoards, ALogEndingAnywhereInsideABoardLosesNoNote) {
  const Files notes = {
      {"start/ABC/DEF.005", dos("Note 5    TARO\n[ BASENOTE ]\nTitle: five\nline one\n")},
      {"start/ABC/DEF.006", dos("Note 6    HANAKO\n[ BASENOTE ]\nTitle: six\nsix\n")},
      {"start/ABC/DEF/GHI.001", dos("Note 1    X\n")},
  };
  std::string full = dos(richBoardLog());
  std::vector<size_t> cuts;
  for (size_t at = 0; at <= full.size(); ++at)
    if (at == full.size() || full[at] == '\n' || (at > 0 && full[at - 1] == '\n') || at % 7 == 0) cuts.push_back(at);
  FakeArchiver lha("exit 1");
  for (size_t at : cuts) {
    Sandbox box;
    for (const auto& [name, bytes] : notes) box.write(name, bytes);
    box.write("start/A.LOG", full.substr(0, at));
    RunResult r = box.run({"--archiver", "lha", "-d", "A.LOG"}, {lha.pathVariable()}, "start");
    std::string where = "cut at byte " + std::to_string(at);
    EXPECT_EQ(r.code, 0) << where << r.err;
    Files after = box.files();
    std::string stray;
    EXPECT_TRUE(allBelowStart(after, stray)) << where << ": " << stray;
    EXPECT_FALSE(box.exists("start/A.LOG")) << where;
    expectNothingLost(notes, after, where);
  }
}
}  // namespace
