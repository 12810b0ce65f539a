// A changed base note: its old file packed with the real archiver into the
// archive of the log's date, and kept beside itself whenever the archive
// cannot be shown to hold it. The replacement block that begins the new file.
#include <gtest/gtest.h>

#include <string>

#include "board_cases.h"

namespace {
const std::string kHeader = "<ABC.DEF>\n";
const std::string kNote5 = "Note 5    TARO      94/05/10 21:03\n";
const std::string kNote6 = "Note 6    HANAKO    94/05/11 08:15\n";
const std::string kBase = "[ BASENOTE ]\n";
const std::string kEnd = "-- SCAN COMPLETED --\n";
const std::string kStored = fileOf(kNote5 + kBase + "Title: 古い\nline one\n");
const std::string kChanged = kNote5 + kBase + "Title: 新しい\nnew one\nnew two\n";
const std::string kChangedLog = logOf(kHeader + kChanged + kEnd);

std::string warning(const std::string& archive) {
  return "{31}Warning... BaseNote was changed. Old BaseNote was packed to " + archive + "{0}";
}

/// The screen up to the archiver's output, and from it on.
std::string beforeArchiver(const Sandbox& box, const std::string& archive, const std::string& log = "A.LOG") {
  return kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is ") + box.path(log) + " >>>\n\n" +
         screenOf(headerNotice(kHeader) + kExisting + warning(archive));
}
std::string afterArchiver(const std::string& captures = "") {
  return screenOf(kNewNote + "File:DEF.005\n" + captures) + "\nCutted 1 file(s)\nFin.\n";
}

class RealArchiver : public testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("lha") || !onPath("lhasa")) FAIL() << "lha (jlha-utils) and lhasa are needed: run scripts/setup";
  }
  Sandbox box;
};

TEST_F(RealArchiver, PacksTheOldNoteAndBeginsTheNewFile) {
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", kChangedLog);
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  std::string head = beforeArchiver(box, "94-5-14.lzh"), tail = afterArchiver();
  ASSERT_GE(r.out.size(), head.size() + tail.size()) << r.out;
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "abc/def.005\n");
  EXPECT_EQ(archiveMember(box, "94-5-14.lzh", "abc/def.005"), kStored);
  Files files = box.files();
  files.erase("94-5-14.lzh");
  EXPECT_EQ(files, (Files{{"A.LOG", kChangedLog}, {"telegram.log", stampLine()}, {"ABC/DEF.005", fileOf(kChanged)}}));
}

TEST_F(RealArchiver, NotesOfOneDayGoIntoOneArchiveNamedAfterTheLogsDate) {
  const std::string stored6 = fileOf(kNote6 + kBase + "Title: six\nsix\n");
  box.write("ABC/DEF.005", kStored);
  box.write("ABC/DEF.006", stored6);
  std::string log = logOf(kHeader + kChanged + kNote6 + kBase + "Title: six again\nsix again\nmore\n" + kEnd);
  box.write("A.LOG", log, testTime(2001, 3, 7, 1, 2, 3));
  RunResult r = box.run({"-h", "A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Warning... BaseNote was changed. Old BaseNote was packed to 101-3-7.lzh"), std::string::npos);
  EXPECT_EQ(r.out.find("\x1b"), std::string::npos);
  EXPECT_EQ(archiveMember(box, "101-3-7.lzh", "abc/def.005"), kStored);
  EXPECT_EQ(archiveMember(box, "101-3-7.lzh", "abc/def.006"), stored6);
  EXPECT_EQ(box.read("ABC/DEF.005"), fileOf(kChanged));
  EXPECT_EQ(box.read("ABC/DEF.006"), fileOf(kNote6 + kBase + "Title: six again\nsix again\nmore\n"));
  EXPECT_FALSE(box.exists("ABC/DEF.005.1"));
}

// A log copied without its time: the archive takes the copy's day unless
// the name is asked for it.
TEST_F(RealArchiver, DateFromNameNamesTheArchiveAfterTheNamesDay) {
  box.write("ABC/DEF.005", kStored);
  box.write("940501.LOG", kChangedLog, testTime(2027, 1, 2, 8, 15, 0));
  RunResult r = box.run({"-h", "--date-from-name", "940501.LOG"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(archiveMembers(box, "94-5-1.lzh"), "abc/def.005\n");
  EXPECT_FALSE(box.exists("127-1-2.lzh"));
}

TEST_F(RealArchiver, PacksANoteKeptInTheStartDirectoryByItsOwnName) {
  box.write("ABC.005", kStored);
  std::string log = logOf("<ABC>\n" + kChanged + kEnd);
  box.write("A.LOG", log);
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  EXPECT_EQ(archiveMember(box, "94-5-14.lzh", "abc.005"), kStored);
  EXPECT_EQ(box.read("ABC.005"), fileOf(kChanged));
}

TEST_F(RealArchiver, PacksAnEmptyNoteFileAsChanged) {
  box.write("ABC/DEF.005", "");
  box.write("A.LOG", kChangedLog);
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "abc/def.005\n");
  EXPECT_EQ(box.read("ABC/DEF.005"), fileOf(kChanged));
}

// The archiver replaces a member of the same name: an old text packed
// earlier that day is kept beside the note instead, the archive untouched.
TEST_F(RealArchiver, ANoteChangedAgainTheSameDayIsKeptBesideItself) {
  const std::string again = kNote5 + kBase + "Title: 三度目\nagain one\nagain two\n";
  const std::string log = logOf(kHeader + kChanged + again + kEnd);
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", log);
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  std::string head = beforeArchiver(box, "94-5-14.lzh"),
              tail = afterArchiver(kExisting + warning("94-5-14.lzh") + "\nOld BaseNote kept as ABC/DEF.005.1\n" +
                                   kNewNote + "File:DEF.005\n");
  ASSERT_GE(r.out.size(), head.size() + tail.size()) << r.out;
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "abc/def.005\n");
  EXPECT_EQ(archiveMember(box, "94-5-14.lzh", "abc/def.005"), kStored);
  const std::string archive = box.read("94-5-14.lzh");
  Files files = box.files();
  files.erase("94-5-14.lzh");
  EXPECT_EQ(files, (Files{{"A.LOG", log},
                          {"telegram.log", stampLine()},
                          {"ABC/DEF.005.1", fileOf(kChanged)},
                          {"ABC/DEF.005", fileOf(again)}}));

  // Another log of that day, in a run of its own: the next free name.
  const std::string fourth = kNote5 + kBase + "Title: 四度目\nfourth one\nfourth two\n";
  const std::string log2 = logOf(kHeader + fourth + kEnd);
  box.write("B.LOG", log2);
  r = box.run({"B.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, beforeArchiver(box, "94-5-14.lzh", "B.LOG") + "\nOld BaseNote kept as ABC/DEF.005.2\n" +
                       afterArchiver());
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log},
                                {"B.LOG", log2},
                                {"telegram.log", stampLine() + stampLine()},
                                {"94-5-14.lzh", archive},
                                {"ABC/DEF.005.1", fileOf(kChanged)},
                                {"ABC/DEF.005.2", fileOf(again)},
                                {"ABC/DEF.005", fileOf(fourth)}}));
}

// An archiver that cannot open the file (a Shift-JIS name in a UTF-8
// locale) says so, exits 0 and leaves an archive without it.
TEST_F(RealArchiver, KeepsTheOldNoteWhenTheArchiveShowsItMissing) {
  const std::string header = "<表X.DEF>\n";
  const std::string log = logOf(header + kChanged + kEnd);
  box.write(sj("表X/DEF.005"), kStored);
  box.write("A.LOG", log);
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, cutScreen(box, screenOf(headerNotice(header) + kExisting + warning("94-5-14.lzh") +
                                           "\nOld BaseNote kept as 表X/DEF.005.1\n" + kNewNote + "File:DEF.005\n")));
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "");
  Files files = box.files();
  files.erase("94-5-14.lzh");
  EXPECT_EQ(files, (Files{{"A.LOG", log},
                          {"telegram.log", stampLine()},
                          {sj("表X/DEF.005.1"), kStored},
                          {sj("表X/DEF.005"), fileOf(kChanged)}}));
}

struct KeptCase {
  const char* what;
  std::string script;  ///< the fake archiver
  Files before;        ///< besides the old note
  const char* keptAs;
};

TEST(ArchiverFailure, KeepsTheOldNoteBesideItself) {
  const KeptCase cases[] = {
      {"it fails", "exit 1", {}, "ABC/DEF.005.1"},
      {"it exits 0 and writes nothing", "exit 0", {}, "ABC/DEF.005.1"},
      {"it leaves the archive as it was", "exit 0", {{"94-5-14.lzh", "old archive"}}, "ABC/DEF.005.1"},
      {"it dies of a signal", "kill -9 $$", {}, "ABC/DEF.005.1"},
      {"the first free name", "exit 1", {{"ABC/DEF.005.1", "one"}, {"ABC/def.005.2", "two"}}, "ABC/DEF.005.3"},
  };
  for (const KeptCase& c : cases) {
    FakeArchiver lha(c.script);
    Sandbox box;
    for (const auto& [name, bytes] : c.before) box.write(name, bytes);
    box.write("ABC/DEF.005", kStored);
    box.write("A.LOG", kChangedLog);
    RunResult r = box.run({"A.LOG"}, {lha.pathVariable()});
    EXPECT_EQ(r.code, 0) << c.what;
    EXPECT_EQ(r.out, beforeArchiver(box, "94-5-14.lzh") + "\nOld BaseNote kept as " + c.keptAs + "\n" + afterArchiver())
        << c.what;
    Files want = c.before;
    want.insert({{"A.LOG", kChangedLog}, {"telegram.log", stampLine()}, {"ABC/DEF.005", fileOf(kChanged)}});
    want[c.keptAs] = kStored;
    EXPECT_EQ(box.files(), want) << c.what;
  }
}

// Each copy takes the next free name, passing over one that was there.
TEST(ArchiverFailure, ANoteChangedOftenInOneRunIsKeptUnderEachNextFreeName) {
  const std::string second = kNote5 + kBase + "Title: 二度目\nsecond one\nsecond two\n";
  const std::string third = kNote5 + kBase + "Title: 三度目\nthird one\nthird two\n";
  const std::string log = logOf(kHeader + kChanged + second + third + kEnd);
  FakeArchiver lha("exit 1");
  Sandbox box;
  box.write("ABC/DEF.005", kStored);
  box.write("ABC/DEF.005.2", "two");
  box.write("A.LOG", log);
  RunResult r = box.run({"A.LOG"}, {lha.pathVariable()});
  EXPECT_EQ(r.code, 0);
  for (const char* kept : {"ABC/DEF.005.1", "ABC/DEF.005.3", "ABC/DEF.005.4"})
    EXPECT_NE(r.out.find(std::string("Old BaseNote kept as ") + kept + "\n"), std::string::npos) << kept;
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log},
                                {"telegram.log", stampLine()},
                                {"ABC/DEF.005.1", kStored},
                                {"ABC/DEF.005.2", "two"},
                                {"ABC/DEF.005.3", fileOf(kChanged)},
                                {"ABC/DEF.005.4", fileOf(second)},
                                {"ABC/DEF.005", fileOf(third)}}));
}

TEST(ArchiverFailure, AMissingArchiverKeepsTheOldNote) {
  Sandbox empty, box;
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", kChangedLog);
  RunResult r = box.run({"A.LOG"}, {"PATH=" + empty.dir()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("ABC/DEF.005.1"), kStored);
  EXPECT_EQ(box.read("ABC/DEF.005"), fileOf(kChanged));
}

TEST(ArchiverFailure, IsStartedWithoutAShellInTheStartDirectory) {
  Sandbox tools;
  FakeArchiver lha("pwd > '" + tools.path("seen") + "'; for a; do echo \"$a\"; done >> '" + tools.path("seen") +
                   "'; exit 1");
  Sandbox box;
  // A shell would substitute $(X); the old file is found without case.
  box.write("a$(x)/DEF.005", kStored);
  box.write("A.LOG", logOf("<A$(X).DEF>\n" + kChanged + kEnd));
  ASSERT_EQ(box.run({"A.LOG"}, {lha.pathVariable()}).code, 0);
  EXPECT_EQ(tools.read("seen"), box.dir() + "\na\n94-5-14.lzh\na$(x)/DEF.005\n");
}

// An archiver that appends the member to the archive: the archive then
// holds exactly the old bytes.
const char kAppendingArchiver[] = "cat \"$3\" >> \"$2\"";

TEST(ReplacementBlock, BeginsTheNewFileOfAChangedNote) {
  const std::string stored6 = fileOf(kNote6 + kBase + "Title: six\nsix\n");
  const std::string archived = screenOf(warning("94-5-14.lzh")) + sj(kNewNote);
  const BoardCut cuts[] = {
      {"after the wait: the note line and the three lines read; a new note by look-ahead then keeps its first line",
       logOf(kHeader + kChanged + kNote6 + kBase + "first\nsecond\n" + kEnd), {}, {{"ABC/DEF.005", kStored}},
       {{"ABC/DEF.005", fileOf(kChanged)}, {"ABC/DEF.006", fileOf(kNote6 + "first\n" + kBase + "second\n")},
        {"94-5-14.lzh", kStored}},
       headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote + "File:DEF.005\n" + kNewNote +
           "File:DEF.006\n"},
      {"a header after a replaced note: the next board's first note keeps its first line",
       logOf(kHeader + kChanged + "<GHI.JKL>\nNote 7    KING\n[ BASENOTE ]\nseven\n" + kEnd), {},
       {{"ABC/DEF.005", kStored}},
       {{"ABC/DEF.005", fileOf(kChanged)}, {"GHI/JKL.007", fileOf("Note 7    KING\n[ BASENOTE ]\nseven\n")},
        {"94-5-14.lzh", kStored}},
       headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote + "File:DEF.005\n" +
           headerNotice("<GHI.JKL>\n") + " Create new Directory :GHI\n" + kNewNote + "File:JKL.007\n"},
      {"the lines read stop before one that ends the note, which then ends it",
       logOf(kHeader + kNote5 + kBase + "Title: 新しい\n<GHI.JKL>\nNote 7    KING\n[ BASENOTE ]\nseven\n" + kEnd), {},
       {{"ABC/DEF.005", kStored}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + "Title: 新しい\n")},
        {"GHI/JKL.007", fileOf("Note 7    KING\n[ BASENOTE ]\nseven\n")}, {"94-5-14.lzh", kStored}},
       headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote + "File:DEF.005\n" +
           headerNotice("<GHI.JKL>\n") + " Create new Directory :GHI\n" + kNewNote + "File:JKL.007\n"},
      {"or before a note line, which the body then takes with its look-ahead",
       logOf(kHeader + kNote5 + kBase + "Title: 新しい\nNote 6    X\n[ BASENOTE ]\nTitle: six\n" + kEnd), {},
       {{"ABC/DEF.005", kStored}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + "Title: 新しい\n")},
        {"ABC/DEF.006", fileOf("Note 6    X\n[ BASENOTE ]\nTitle: six\n")}, {"94-5-14.lzh", kStored}},
       headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote + "File:DEF.005\n" + kNewNote +
           "File:DEF.006\n"},
      {"after a look-ahead: the look-ahead follows the note line; -r echoes no block",
       logOf(kHeader + kNote5 + kBase + "Title: five\n" + kNote6 + kBase + "Title: six again\nsix again\nmore\n" +
             kEnd),
       {"-r"}, {{"ABC/DEF.006", stored6}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + "Title: five\n")},
        {"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: six again\nsix again\nmore\n")}, {"94-5-14.lzh", stored6}},
       headerNotice(kHeader) + kNewNote + "File:DEF.005\nLog:" + kNote5 + "log:Title: five\n" + kExisting +
           warning("94-5-14.lzh") + kNewNote + "File:DEF.006\n"},
  };
  FakeArchiver lha(kAppendingArchiver);
  for (const BoardCut& c : cuts) expectBoardCut(c, {lha.pathVariable()});
}

TEST(ReplacementBlock, AnOldNoteThatCannotBeRemovedIsKeptBesideItself) {
  FakeArchiver lha(kAppendingArchiver);
  Sandbox box;
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", kChangedLog);
  RunResult r = box.runWithFault("remove:1", {"A.LOG"}, {lha.pathVariable()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, beforeArchiver(box, "94-5-14.lzh") + "\nOld BaseNote kept as ABC/DEF.005.1\n" + afterArchiver());
  EXPECT_EQ(box.files(), (Files{{"A.LOG", kChangedLog},
                                {"telegram.log", stampLine()},
                                {"94-5-14.lzh", kStored},
                                {"ABC/DEF.005.1", kStored},
                                {"ABC/DEF.005", fileOf(kChanged)}}));
}

TEST(ReplacementBlock, AnOldNoteThatCannotBeMovedEitherGetsTheNewNoteAfterIt) {
  FakeArchiver lha("exit 1");
  Sandbox box;
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", kChangedLog);
  RunResult r = box.runWithFault("rename:1", {"A.LOG"}, {lha.pathVariable()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, beforeArchiver(box, "94-5-14.lzh") +
                       "\nOld BaseNote could not be moved; the new one follows it in ABC/DEF.005\n" + afterArchiver());
  EXPECT_EQ(box.files(), (Files{{"A.LOG", kChangedLog},
                                {"telegram.log", stampLine()},
                                {"ABC/DEF.005", kStored + fileOf(kChanged)}}));
}
}  // namespace

namespace {
// A stored note read again, compared whole: what stays, what is replaced.
TEST(WholeComparison, KeepsTheSameTextAndReplacesAnEditedOne) {
  const std::string text = "Title: t\none\ntwo\nthree\n";
  const std::string reply = "Note 5-1  JIRO\nreply\n";
  const std::string stored = fileOf(kNote5 + kBase + text + reply);
  const std::string kept = headerNotice(kHeader) + kExisting + "File:DEF.005\n";
  const std::string changed = headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote + "File:DEF.005\n";
  // The log shows the note with `shown` as its text, then its response.
  auto shows = [&](const std::string& shown) { return logOf(kHeader + kNote5 + kBase + shown + reply + kEnd); };
  auto replaced = [&](const std::string& shown) {
    return Files{{"ABC/DEF.005", fileOf(kNote5 + kBase + shown + reply)}, {"94-5-14.lzh", stored}};
  };
  const BoardCut cuts[] = {
      {"the same text: nothing is added", shows(text), {}, {{"ABC/DEF.005", stored}}, {}, kept},
      {"first line edited", shows("Title: u\none\ntwo\nthree\n"), {}, {{"ABC/DEF.005", stored}},
       replaced("Title: u\none\ntwo\nthree\n"), changed},
      {"middle line edited", shows("Title: t\none\nTWO\nthree\n"), {}, {{"ABC/DEF.005", stored}},
       replaced("Title: t\none\nTWO\nthree\n"), changed},
      {"last line edited", shows("Title: t\none\ntwo\nthree!\n"), {}, {{"ABC/DEF.005", stored}},
       replaced("Title: t\none\ntwo\nthree!\n"), changed},
      {"a line added", shows(text + "four\n"), {}, {{"ABC/DEF.005", stored}}, replaced(text + "four\n"), changed},
      {"a line removed", shows("Title: t\none\nthree\n"), {}, {{"ABC/DEF.005", stored}},
       replaced("Title: t\none\nthree\n"), changed},
      {"the log's text cut short by its end", logOf(kHeader + kNote5 + kBase + "Title: t\none\n"), {},
       {{"ABC/DEF.005", stored}}, {}, headerNotice(kHeader) + kExisting},
      {"the log's text cut short by its end after an edit", logOf(kHeader + kNote5 + kBase + "Title: t\nuno\n"), {},
       {{"ABC/DEF.005", stored}}, {{"ABC/DEF.005", fileOf(kNote5 + kBase + "Title: t\nuno\n")}, {"94-5-14.lzh", stored}},
       changed},
      {"the stored text cut short", shows(text), {}, {{"ABC/DEF.005", fileOf(kNote5 + kBase + "Title: t\none\n")}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + text + reply)},
        {"94-5-14.lzh", fileOf(kNote5 + kBase + "Title: t\none\n")}},
       changed},
      {"a reset, a prompt and a look-ahead mark among the lines: the same text",
       shows("Title: t\none\n\x1b[mtwo\nOPEN> 5\n[ BASENO\nthree\n"), {}, {{"ABC/DEF.005", stored}}, {}, kept},
      {"stored with the last line of a mail sent while it was read, read again without the mail: the same text",
       shows(text), {}, {{"ABC/DEF.005", fileOf(kNote5 + kBase + "Title: t\none\n.\ntwo\nthree\n" + reply)}}, {},
       kept},
      {"an edit after a reset: the new file holds the lines as the body stores them",
       shows("Title: t\none\n\x1b[mtwo!\nOPEN> 5\nthree\n"), {}, {{"ABC/DEF.005", stored}},
       replaced("Title: t\none\ntwo!\nthree\n"), changed},
  };
  FakeArchiver lha(kAppendingArchiver);
  for (const BoardCut& c : cuts) expectBoardCut(c, {lha.pathVariable()});
}

// Read twice in a row, a note is unchanged whichever block began its file.
TEST(WholeComparison, ANoteReadTwiceIsUnchangedWhicheverBlockBeganItsFile) {
  const std::string again = kExisting + "File:DEF.005\n";
  const std::string six = kNote6 + kBase + "Title: six\n";
  const BoardCut cuts[] = {
      {"begun from the wait: the look-ahead mark as its first line",
       logOf(kHeader + kNote5 + kBase + "one\n" + kEnd + kHeader + kNote5 + kBase + "one\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + "one\n")}},
       headerNotice(kHeader) + " Create new Directory :ABC\n" + kNewNote + "File:DEF.005\n" + headerNotice(kHeader) +
           again},
      {"begun by a look-ahead that dropped a first line that was no title",
       logOf(kHeader + six + kNote5 + kBase + "first\nsecond\n" + kNote5 + kBase + "first\nsecond\n" + kEnd), {}, {},
       {{"ABC/DEF.006", fileOf(six)}, {"ABC/DEF.005", fileOf(kNote5 + kBase + "second\n")}},
       headerNotice(kHeader) + " Create new Directory :ABC\n" + kNewNote + "File:DEF.006\n" + kNewNote +
           "File:DEF.005\n" + again},
      {"begun by the replacement block of a change",
       logOf(kHeader + kChanged + kNote5 + kBase + "Title: 新しい\nnew one\nnew two\n" + kEnd), {},
       {{"ABC/DEF.005", kStored}}, {{"ABC/DEF.005", fileOf(kChanged)}, {"94-5-14.lzh", kStored}},
       headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote + "File:DEF.005\n" + again},
  };
  FakeArchiver lha(kAppendingArchiver);
  for (const BoardCut& c : cuts) expectBoardCut(c, {lha.pathVariable()});
}
}  // namespace
