// A collection's own files are never logs, whatever a pattern or LOG leads
// to: a note file of any name the note line gave it, and every file of
// another collection (a directory that holds a ledger) and of its boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "capture_cases.h"

namespace {
// Files below `dir`/ in the sandbox, by their path below it.
Files filesBelow(const Sandbox& box, const std::string& dir) {
  Files out;
  for (const auto& [path, bytes] : box.files())
    if (path.rfind(dir + "/", 0) == 0) out[path.substr(dir.size() + 1)] = bytes;
  return out;
}

// A board without a dot keeps its notes in the start directory, under
// whatever the note line's number text was.
const std::string kOddNotes = logOf(
    "<C>\nType [?] for help.\n"
    "Note 5-1  X\nTitle: r\ntext\n"
    "Note 0    X\n[ BASENOTE ]\nTitle: t\ntext\n"
    "Note abc  X\n[ BASENOTE ]\nTitle: t\ntext\n"
    "Note\n[ BASENOTE ]\nTitle: t\ntext\n"
    "Note -1   X\n[ BASENOTE ]\nTitle: t\ntext\n"
    "Note ..._9\n[ BASENOTE ]\nTitle: t\ntext\n"
    "<NEWS>\nNote 5-1  X\nTitle: r\ntext\n-- SCAN COMPLETED --\n");

TEST(OwnFiles, NoteFilesOfAnyNumberTextAndTheirKeptCopiesAreNeverCut) {
  Sandbox box;
  box.write("A.LOG", kOddNotes);
  ASSERT_EQ(box.run({"-d", "A.LOG"}).code, 0);
  Files made = box.files();
  for (const char* name : {"C.005-1", "C.0", "C.abc", "C.", "C.-1", "NEWS.005-1"})
    EXPECT_EQ(made.count(name), 1u) << name;
  ASSERT_EQ(std::rename(box.path("C.-1").c_str(), box.path("C.-1.1").c_str()), 0);
  made = box.files();
  made.erase("telegram.log");
  // A log that begins with a note line it was not named by is a log.
  box.write("NOTES.LOG", logOf("Note 5    X\n"));
  RunResult r = box.run({"-d", "*.*"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("1 file(s) found"), std::string::npos) << r.out;
  Files after = box.files();
  after.erase("telegram.log");
  EXPECT_EQ(after, made);
}

// A board of no name and a note of no number make the note ".", kept as "_".
TEST(OwnFiles, ANoteNamedForNoBoardAndNoNumberIsNeverCut) {
  Sandbox box;
  box.write("A.LOG", logOf("<>\nType [?] for help.\nNote  x -0\n[ BASENOTE ]\nTitle: t\ntext\n"));
  ASSERT_EQ(box.run({"-d", "A.LOG"}).code, 0);
  Files made = box.files();
  ASSERT_EQ(made.count("_"), 1u);
  made.erase("telegram.log");
  EXPECT_EQ(box.run({"-d", "*.*"}).code, 4);
  Files after = box.files();
  after.erase("telegram.log");
  EXPECT_EQ(after, made);
}

// old/ was cut before; new/ is cut with LOG, or a pattern, leading into it.
TEST(OwnFiles, AnotherCollectionsFilesAreNeitherCutNorDeleted) {
  const std::string log =
      logOf("-- entering room\n[a] hi\n-- exit --\n[Room 12] x\nskip\n\x1b[33mhi\n[a] b\nlast\n** 退室します **\n"
            "<ABC.DEF>\nType [?] for help.\nNote 5    TARO\n[ BASENOTE ]\nTitle: five\nline one\n") +
      kOddNotes;
  const std::string later = logOf("-- entering room\n[z] later\n-- exit --\n");
  struct Row {
    const char* pattern;
    std::vector<std::string> env;
    int cut;  // B.LOG, the one log there, is found
    const char* listed;  // a line of the dry run: the file, what it is
  } rows[] = {
      {"*.*", {"LOG=../old"}, 1, "/chat.log  |a capture file"},
      {"../old/*.*", {}, 1, "/C.abc  |a note file"},
      {"../old/ABC/*.*", {}, 0, "/DEF.005  |a note file"},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("old/A.LOG", log);
    box.mkdir("new");
    ASSERT_EQ(box.run({"-dt", "A.LOG"}, {}, "old").code, 0);
    Files old = filesBelow(box, "old");
    ASSERT_GE(old.size(), 9u);
    box.write("old/B.LOG", later);
    std::string pattern = row.pattern;

    RunResult dry = box.run({"--dry-run", "-t", pattern}, row.env, "new");
    std::string listed = row.listed;
    size_t at = dry.out.find(listed.substr(0, listed.find('|')));
    ASSERT_NE(at, std::string::npos) << row.pattern << dry.out;
    std::string line = dry.out.substr(at, dry.out.find('\n', at) - at);
    std::string want =
        "  pass over: " + listed.substr(listed.find('|') + 1) + ", own file of the collection in " + box.path("old");
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), want.size())), want) << line;

    RunResult r = box.run({"-dth", pattern}, row.env, "new");
    EXPECT_EQ(r.code, row.cut == 1 ? 0 : 4) << row.pattern << r.out << r.err;
    if (row.cut == 1) {
      EXPECT_NE(r.out.find("Cutted 1 file(s)"), std::string::npos) << row.pattern << r.out;
      EXPECT_EQ(filesBelow(box, "new")["chat.log"], stampLine() + dos("[z] later\n")) << row.pattern;
    } else {
      old["B.LOG"] = later;
    }
    EXPECT_EQ(filesBelow(box, "old"), old) << row.pattern;
  }
}
}  // namespace
