// A changed base note: its old file packed into the archive of the log's
// date by the built-in writer or by the archiver named with --archiver, and
// kept beside itself whenever the archive cannot be shown to hold it. The
// replacement block that begins the new file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board_cases.h"

namespace {
// The name in angle brackets splits at its last dot: ABC becomes the directory and DEF the stem of
// the note files, so Note 5 of this board lives in ABC/DEF.005. Header, note lines and end line
// are joined into logs below and must keep their line ends.
const std::string kHeader = "<ABC.DEF>\n";
const std::string kNote5 = "Note 5    TARO      94/05/10 21:03\n";
const std::string kNote6 = "Note 6    HANAKO    94/05/11 08:15\n";
const std::string kBase = "[ BASENOTE ]\n";
const std::string kEnd = "-- SCAN COMPLETED --\n";
// The old text of Note 5 as it lies on disk before a run. It differs from kChanged in its title
// and body but has the same note line, so the cutter finds the file by number and must then see
// that the text is another.
const std::string kStored = fileOf(kNote5 + kBase + "Title: 古い\nline one\n");
// One line more than the replacement block reads: the block takes the note line, the mark, the
// title and "new one", and "new two" must then come through the note body. A shorter text would
// not show that the two join without a gap.
const std::string kChanged = kNote5 + kBase + "Title: 新しい\nnew one\nnew two\n";
const std::string kChangedLog = logOf(kHeader + kChanged + kEnd);

// {31} and {0} are colour marks that screenOf turns into escape sequences, {0} into ESC [0m. With
// an outside archiver, or when the old file cannot be removed, this warning is on the screen even
// though a copy is then kept beside the note.
std::string warning(const std::string& archive) {
  return "{31}Warning... BaseNote was changed. Old BaseNote was packed to " + archive + "{0}";
}

// Shares its wording with the search in AFailedPackKeepsTheOldNoteAndTheOldArchive, which cuts the
// reason out between the ": " and the reset sequence. Change the text here and that search, with
// its fixed offset, must change too.
std::string notPacked(const std::string& archive, const std::string& why) {
  return "{31}Warning... BaseNote was changed. Old BaseNote could not be packed to " + archive + ": " + why + "{0}";
}

/// The screen up to an outside archiver's output, and from it on.
std::string beforeArchiver(const Sandbox& box, const std::string& archive, const std::string& log = "A.LOG") {
  // The warning stands at the end of this half because it is printed before the archiver's result
  // is known. What a caller puts between the two halves is therefore the line that tells what
  // became of the old note.
  return kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is ") + box.path(log) + " >>>\n\n" +
         screenOf(headerNotice(kHeader) + kExisting + warning(archive));
}
std::string afterArchiver(const std::string& captures = "") {
  // The closing lines count the one log cut: a note that could not be packed does not make its log
  // a failed one.
  return screenOf(kNewNote + "File:DEF.005\n" + captures) + "\nCutted 1 file(s)\nFin.\n";
}

// Runs the cutter with a decoy lha first in the PATH. The decoy leaves a trace when started and
// fails, so a test passes only if the cutter writes the archive itself; the real lhasa and bsdtar
// serve only to read the result back.
class BuiltInWriter : public testing::Test {
 protected:
  void SetUp() override {
    // FAIL() returns from SetUp, and googletest then skips the test body. A machine without the
    // two readers thus reports a failure with its remedy, not a pass that checked nothing.
    if (!onPath("lhasa") || !onPath("bsdtar")) FAIL() << "lhasa and bsdtar are needed: run scripts/setup";
    // $0 is the path by which the script was started, so the trace lands beside it as lha.ran,
    // whatever directory the cutter runs in.
    tools.write("lha", "#!/bin/sh\ntouch \"$0.ran\"; exit 1\n");
    // Without the execute bit a search of the PATH would pass over the decoy, and an outside lha
    // could be run without leaving a trace.
    chmod(tools.path("lha").c_str(), 0755);
  }
  // Checked after each test of the fixture, so no test has to remember it. Tests that use
  // sandboxes of their own are covered too, as long as they pass the PATH that begins with tools.
  void TearDown() override { EXPECT_FALSE(tools.exists("lha.ran")) << "an outside lha was run"; }
  RunResult run(const std::vector<std::string>& args) {
    // The decoy's directory must come before /usr/bin, where a real lha may be installed; the
    // search takes the first match.
    return box.run(args, {"PATH=" + tools.dir() + ":/usr/bin:/bin"});
  }
  // Two directories, so that the decoy does not turn up in box.files(), which the tests compare as
  // a whole.
  Sandbox tools, box;
};

// The plain case, and the one test here that checks everything about a pack at once: the screen,
// the member's name, bytes and date as two separate readers see them, and the set of files left
// behind.
TEST_F(BuiltInWriter, PacksTheOldNoteAndBeginsTheNewFile) {
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", kChangedLog);
  RunResult r = run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  // Nothing between the warning and the new note.
  EXPECT_EQ(r.out, cutScreen(box, screenOf(headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote +
                                           "File:DEF.005\n")));
  // The listing shows the name in lower case, though it is stored as ABC/DEF.005, as bsdtar shows
  // below. Expectations made through archiveMembers and archiveMember therefore use lower case for
  // such names.
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "abc/def.005\n");
  EXPECT_EQ(archiveMember(box, "94-5-14.lzh", "abc/def.005"), kStored);
  // The awk fields are month, day, year and name. The member carries the date of the log, the same
  // one that names the archive 94-5-14.lzh, not the time of the run.
  EXPECT_EQ(commandOutput(box.dir(), "bsdtar tvf 94-5-14.lzh | awk '{print $6, $7, $8, $9}'"),
            "May 14 1994 ABC/DEF.005\n");
  EXPECT_EQ(commandOutput(box.dir(), "bsdtar xOf 94-5-14.lzh ABC/DEF.005"), kStored);
  Files files = box.files();
  // The archive's content was checked through the readers above, so it is taken out and the rest
  // compared whole. That comparison also proves that no ABC/DEF.005.1 and no half-made archive
  // stayed behind.
  files.erase("94-5-14.lzh");
  EXPECT_EQ(files, (Files{{"A.LOG", kChangedLog}, {"telegram.log", stampLine()}, {"ABC/DEF.005", fileOf(kChanged)}}));
}

// The board of the report that led here: every part of its path Shift-JIS.
TEST_F(BuiltInWriter, PacksANoteOfABoardWithAJapaneseNameUnderItsShiftJisName) {
  // Each part of the name is two characters, four bytes in Shift-JIS. The first two parts become
  // nested directories and the last the stem of the file, so all three have to pass through the
  // archive's name fields.
  const std::string header = "<趣味.将棋.上級>\n";
  const std::string note3 = "Note 3    TARO      94/05/10 21:03\n";
  const std::string stored = fileOf(note3 + kBase + "Title: 定跡\n旧い本文\n");
  const std::string changed = note3 + kBase + "Title: 定跡\n新しい本文\n二行目\n";
  const std::string log = logOf(header + changed + kEnd);
  // The name on disk is Shift-JIS too, hence sj() around the path; a UTF-8 name here would be
  // another file and the note would count as new.
  box.write(sj("趣味/将棋/上級.003"), stored);
  box.write("A.LOG", log);
  RunResult r = run({"A.LOG"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The searched text spans the end of the warning, the reset and the new-note line, so it is
  // found only if nothing, such as a "kept as" line, was printed between them.
  EXPECT_NE(r.out.find(sj("Old BaseNote was packed to 94-5-14.lzh") + "\x1b[0m" + sj(kNewNote)), std::string::npos)
      << r.out;
  EXPECT_EQ(box.read(sj("趣味/将棋/上級.003")), fileOf(changed));
  EXPECT_FALSE(box.exists(sj("趣味/将棋/上級.003.1")));
  // lhasa lists each byte of a name it cannot show as "?" and extracts
  // the stored bytes; bsdtar, told they are Shift-JIS, gives UTF-8.
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), std::string(4, '?') + "/" + std::string(4, '?') + "/" + std::string(4, '?') + ".003\n");
  // Extraction goes into a fresh directory L, since in the box itself it would meet the new note
  // of the same name. The single quotes hand the Shift-JIS bytes of the name to cat as they are.
  EXPECT_EQ(commandOutput(box.dir(), "mkdir L && cd L && lhasa xq ../94-5-14.lzh && cat '" + sj("趣味/将棋/上級.003") + "'"),
            stored);
  // Names in the archive do not say which character set they are in. With this option bsdtar reads
  // them as CP932, and the comparison below can use the UTF-8 text of this source.
  const std::string sjis = " --options hdrcharset=CP932";
  EXPECT_EQ(commandOutput(box.dir(), "bsdtar tf 94-5-14.lzh" + sjis), "趣味/将棋/上級.003\n");
  EXPECT_EQ(commandOutput(box.dir(), "bsdtar xOf 94-5-14.lzh" + sjis), stored);
}

// Two old notes changed in one log: the second pack must extend the archive the first one made,
// not replace it.
TEST_F(BuiltInWriter, NotesOfOneDayGoIntoOneArchiveNamedAfterTheLogsDate) {
  const std::string stored6 = fileOf(kNote6 + kBase + "Title: six\nsix\n");
  box.write("ABC/DEF.005", kStored);
  box.write("ABC/DEF.006", stored6);
  std::string log = logOf(kHeader + kChanged + kNote6 + kBase + "Title: six again\nsix again\nmore\n" + kEnd);
  // The year in the archive's name is counted from 1900 and nothing is padded: 2001 gives 101, and
  // March 7th gives 3-7, hence 101-3-7.lzh. The year 1994 gives the 94 seen in the other tests.
  box.write("A.LOG", log, testTime(2001, 3, 7, 1, 2, 3));
  RunResult r = run({"-h", "A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Warning... BaseNote was changed. Old BaseNote was packed to 101-3-7.lzh"), std::string::npos);
  // With -h the warning loses its colour; a single escape byte anywhere on the screen would fail
  // this.
  EXPECT_EQ(r.out.find("\x1b"), std::string::npos);
  // Members stand in the order in which they were packed, which is the order of the notes in the
  // log.
  EXPECT_EQ(archiveMembers(box, "101-3-7.lzh"), "abc/def.005\nabc/def.006\n");
  EXPECT_EQ(archiveMember(box, "101-3-7.lzh", "abc/def.005"), kStored);
  EXPECT_EQ(archiveMember(box, "101-3-7.lzh", "abc/def.006"), stored6);
  // The member's time is the log's.
  EXPECT_EQ(commandOutput(box.dir(), "bsdtar tvf 101-3-7.lzh | awk '{print $6, $7, $8}' | uniq"), "Mar 7 2001\n");
  EXPECT_EQ(box.read("ABC/DEF.005"), fileOf(kChanged));
  EXPECT_EQ(box.read("ABC/DEF.006"), fileOf(kNote6 + kBase + "Title: six again\nsix again\nmore\n"));
  // A copy beside the note is only the fallback; after a successful pack the old text is in the
  // archive alone.
  EXPECT_FALSE(box.exists("ABC/DEF.005.1"));
}

TEST_F(BuiltInWriter, PacksANoteKeptInTheStartDirectoryByItsOwnName) {
  box.write("ABC.005", kStored);
  // "<ABC>" has no dot, so there is no directory part: the note file is ABC.005 in the start
  // directory, and the member's name must come out without a leading directory or slash.
  box.write("A.LOG", logOf("<ABC>\n" + kChanged + kEnd));
  ASSERT_EQ(run({"A.LOG"}).code, 0);
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "abc.005\n");
  EXPECT_EQ(archiveMember(box, "94-5-14.lzh", "abc.005"), kStored);
  EXPECT_EQ(box.read("ABC.005"), fileOf(kChanged));
}

TEST_F(BuiltInWriter, PacksAnEmptyNoteFileAsChanged) {
  // An empty file differs from the text in the log, so it counts as a changed note and not as a
  // new one. The pack then has to write a member of zero bytes.
  box.write("ABC/DEF.005", "");
  box.write("A.LOG", kChangedLog);
  ASSERT_EQ(run({"A.LOG"}).code, 0);
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "abc/def.005\n");
  // A listing alone would not show a bad header or checksum for the empty member; "lhasa t" reads
  // the whole archive and its exit status decides whether "ok" appears.
  EXPECT_EQ(commandOutput(box.dir(), "lhasa t 94-5-14.lzh >/dev/null && echo ok"), "ok\n");
  EXPECT_EQ(box.read("ABC/DEF.005"), fileOf(kChanged));
}

// An archive from another LHA, at each level it writes: extended, every
// member it had still there byte for byte.
TEST_F(BuiltInWriter, ExtendsAnArchiveAnotherLhaMadeAtEachLevel) {
  // `lha aN T.lzh ABC/DEF.005` of "hello\r\n" with jlha-utils, levels 0 to 2.
  const std::string made[] = {
      std::string("\x21\x8b\x2d\x6c\x68\x30\x2d\x07\x00\x00\x00\x07\x00\x00\x00\x80\x16\x94\x5d\x20\x00\x0b\x41\x42"
                  "\x43\x5c\x44\x45\x46\x2e\x30\x30\x35\xd9\xe0\x68\x65\x6c\x6c\x6f\x0d\x0a\x00", 43),
      std::string("\x20\x77\x2d\x6c\x68\x30\x2d\x13\x00\x00\x00\x07\x00\x00\x00\x80\x16\x94\x5d\x20\x01\x07\x44\x45"
                  "\x46\x2e\x30\x30\x35\xd9\xe0\x00\x05\x00\x00\xea\xef\x07\x00\x02\x41\x42\x43\xff\x00\x00\x68\x65\x6c"
                  "\x6c\x6f\x0d\x0a\x00", 54),
      std::string("\x30\x00\x2d\x6c\x68\x30\x2d\x07\x00\x00\x00\x07\x00\x00\x00\xd1\x42\x27\x6b\x20\x02\xd9\xe0\x00"
                  "\x05\x00\x00\x2d\x3a\x0a\x00\x01\x44\x45\x46\x2e\x30\x30\x35\x07\x00\x02\x41\x42\x43\xff\x00\x00\x68"
                  "\x65\x6c\x6c\x6f\x0d\x0a\x00", 56),
  };
  // Each level gets its own sandbox, since the archive's name comes from the log's date and would
  // be the same for all three. For the same reason the fixture's run(), which is tied to box, is
  // not used.
  for (int level = 0; level < 3; ++level) {
    Sandbox b;
    const std::string& old = made[level];
    b.write("94-5-14.lzh", old);
    // The changed note is DEF.006, while the archive already holds DEF.005. The same name would be
    // refused as an older text of the same note.
    const std::string stored6 = fileOf(kNote6 + kBase + "Title: six\nsix\n");
    b.write("ABC/DEF.006", stored6);
    b.write("A.LOG", logOf(kHeader + kNote6 + kBase + "Title: six again\nsix again\n" + kEnd));
    ASSERT_EQ(b.run({"A.LOG"}, {"PATH=" + tools.dir() + ":/usr/bin:/bin"}).code, 0) << level;
    std::string now = b.read("94-5-14.lzh");
    // The last byte of an archive is the zero that ends it, and the new member begins in its
    // place. All bytes before it must be unchanged: for the level 0 archive of 43 bytes, the first
    // 42.
    EXPECT_EQ(now.substr(0, old.size() - 1), old.substr(0, old.size() - 1)) << level;
    EXPECT_EQ(commandOutput(b.dir(), "lhasa t 94-5-14.lzh >/dev/null && echo ok"), "ok\n") << level;
    // The old member must still be found under its name and unpack to its text, whichever header
    // level holds it; the members of one archive need not share a level.
    EXPECT_EQ(archiveMember(b, "94-5-14.lzh", "abc/def.005"), "hello\r\n") << level;
    EXPECT_EQ(archiveMember(b, "94-5-14.lzh", "abc/def.006"), stored6) << level;
    // Had the old archive been refused as not whole, the note would have been kept here and the
    // checks above would fail as well; this one names the cause.
    EXPECT_FALSE(b.exists("ABC/DEF.006.1")) << level;
  }
}

// Readers extract one name once, and an outside archiver replaces it: an
// old text packed earlier that day is kept beside the note instead.
TEST_F(BuiltInWriter, ANoteChangedAgainTheSameDayIsKeptBesideItself) {
  const std::string again = kNote5 + kBase + "Title: 三度目\nagain one\nagain two\n";
  // The log shows the note twice, each time with another text. The first reading replaces kStored,
  // the second replaces kChanged, and both fall on the log's one date and so on one archive.
  const std::string log = logOf(kHeader + kChanged + again + kEnd);
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", log);
  RunResult r = run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  // The second reading gives the reason first, then the name of the kept copy, and only then
  // begins the new file. The first reading shows the plain warning of a successful pack.
  EXPECT_EQ(r.out, cutScreen(box, screenOf(headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote +
                                           "File:DEF.005\n" + kExisting +
                                           notPacked("94-5-14.lzh", "it holds an older text of this note") +
                                           "\nOld BaseNote kept as ABC/DEF.005.1\n" + kNewNote + "File:DEF.005\n")));
  // One member only, and below it still holds the first text: the refused second pack must not
  // have touched it.
  EXPECT_EQ(archiveMembers(box, "94-5-14.lzh"), "abc/def.005\n");
  EXPECT_EQ(archiveMember(box, "94-5-14.lzh", "abc/def.005"), kStored);
  Files files = box.files();
  files.erase("94-5-14.lzh");
  // The three texts end up in three places: kStored in the archive, kChanged in the copy numbered
  // 1, and the latest in the note file. None is lost.
  EXPECT_EQ(files, (Files{{"A.LOG", log},
                          {"telegram.log", stampLine()},
                          {"ABC/DEF.005.1", fileOf(kChanged)},
                          {"ABC/DEF.005", fileOf(again)}}));
}

// Whatever fails, the old note stays beside itself, the archive byte for
// byte as it was, and the screen says why.
TEST_F(BuiltInWriter, AFailedPackKeepsTheOldNoteAndTheOldArchive) {
  // An archive of one member, made by this writer in an earlier run.
  std::string earlier;
  {
    Sandbox b;
    // Another note than the one the cases below change, so its name does not clash and the pack
    // goes on to the steps that are to fail.
    b.write("ABC/DEF.006", "six\r\n");
    b.write("A.LOG", logOf(kHeader + kNote6 + kBase + "Title: t\nx\n" + kEnd));
    ASSERT_EQ(b.run({"A.LOG"}, {"PATH=" + tools.dir() + ":/usr/bin:/bin"}).code, 0);
    earlier = b.read("94-5-14.lzh");
    // An assertion that stops the test: every case below starts from these bytes, and with a wrong
    // archive their results would mean nothing.
    ASSERT_EQ(archiveText(earlier), "six\r\n");
  }
  // The new-note line right after the warning marks a real success, since a kept copy would put
  // its own line between the two.
  const std::string packed = warning("94-5-14.lzh") + kNewNote;
  // What every failed pack must leave: exit code 0, the reason on the screen, the old note as copy
  // 1, the new note in its file, and the archive unchanged. An empty `archive` means there was
  // none before, and then none may exist afterwards.
  auto expectKept = [&](const Sandbox& b, const RunResult& r, const std::string& archive, const std::string& why,
                        const std::string& what) {
    EXPECT_EQ(r.code, 0) << what << r.err;
    EXPECT_EQ(r.out, cutScreen(b, screenOf(headerNotice(kHeader) + kExisting + notPacked("94-5-14.lzh", why) +
                                           "\nOld BaseNote kept as ABC/DEF.005.1\n" + kNewNote + "File:DEF.005\n")))
        << what;
    Files want = {{"A.LOG", kChangedLog}, {"telegram.log", stampLine()}, {"ABC/DEF.005.1", kStored},
                  {"ABC/DEF.005", fileOf(kChanged)}};
    // The map is compared whole, so the entry is added only when an archive existed. An entry with
    // empty bytes would demand an empty file instead of no file.
    if (!archive.empty()) want["94-5-14.lzh"] = archive;
    EXPECT_EQ(b.files(), want) << what;
  };
  const std::string notWhole = "the archive is not a whole LZH archive";
  // A file that is no archive at all, and a real one that lost its last three bytes, its end mark
  // among them. In both cases the cutter must leave the file as it is, as appending to it or
  // rewriting it could destroy what it holds.
  for (const std::string& archive : {std::string("my own notes\r\n"), earlier.substr(0, earlier.size() - 3)}) {
    Sandbox b;
    b.write("94-5-14.lzh", archive);
    b.write("ABC/DEF.005", kStored);
    b.write("A.LOG", kChangedLog);
    expectKept(b, b.run({"A.LOG"}, {"PATH=" + tools.dir() + ":/usr/bin:/bin"}), archive, notWhole, archive);
  }
  // Each call of the run fails in turn; every failure inside the pack
  // must show, each with its reason.
  const std::string io = ": Input/output error";
  // One row per system call made to fail. The same call serves several steps of the pack, so a row
  // lists several reasons, and which one appears depends on which use of the call was hit.
  struct Row {
    const char* call;
    std::vector<std::string> whys;  ///< each must be seen at some count of the call
  } rows[] = {
      {"open", {"the archive could not be read" + io, "the new archive could not be created" + io,
                "the new archive did not read back with the note in it" + io}},
      {"read", {"the archive could not be read" + io, "the old note could not be read" + io,
                "the new archive did not read back with the note in it" + io}},
      {"write", {"the new archive could not be written: No space left on device"}},
      {"close", {"the new archive could not be closed" + io, "the new archive did not read back with the note in it" + io}},
      {"rename", {"the new archive could not replace the old one" + io}},
  };
  // With an earlier archive and without one: the pack then makes different calls, so the same
  // count hits another step.
  for (const std::string& archive : {earlier, std::string()}) {
    for (const Row& row : rows) {
      // Collected anew for each row and each starting state, so a reason seen in one combination
      // cannot stand in for another.
      std::set<std::string> seen;
      // The count n selects which use of the call fails. Small counts may hit calls outside the
      // pack, and once n is past the last call the run simply succeeds; 40 has to be enough to
      // reach every step, which the check of the reasons after this loop proves.
      for (int n = 1; n <= 40; ++n) {
        Sandbox b;
        if (!archive.empty()) b.write("94-5-14.lzh", archive);
        b.write("ABC/DEF.005", kStored);
        b.write("A.LOG", kChangedLog);
        std::string fault = std::string(row.call) + ":" + std::to_string(n);
        RunResult r = b.runWithFault(fault, {"A.LOG"}, {"PATH=" + tools.dir() + ":/usr/bin:/bin"});
        std::string what = fault + (archive.empty() ? ", no archive before" : "");
        // Three outcomes are possible: the pack failed and says so, it succeeded, or the failure
        // struck elsewhere and neither text appears. Only the first two are checked here.
        size_t at = r.out.find("could not be packed to 94-5-14.lzh: ");
        if (at != std::string::npos) {
          // 36 is the length of the searched text "could not be packed to 94-5-14.lzh: ", so the
          // reason begins right after it and runs up to the colour reset.
          std::string why = r.out.substr(at + 36, r.out.find("\x1b[0m", at) - at - 36);
          seen.insert(why);
          // The reason just read from the screen is passed back in, so this checks the rest of the
          // screen and the files; whether the reason is an expected one is settled after the loop.
          expectKept(b, r, archive, why, what);
        } else if (r.out.find(screenOf(packed)) != std::string::npos) {
          // Packed: then truly, the old members first.
          std::string now = b.read("94-5-14.lzh");
          // The old members are compared without the end mark. Without an earlier archive the
          // length must be given as 0, since size() - 1 would wrap round to the largest value and
          // compare the whole new archive with an empty string.
          EXPECT_EQ(now.compare(0, archive.empty() ? 0 : archive.size() - 1, archive, 0,
                                archive.empty() ? 0 : archive.size() - 1), 0) << what;
          EXPECT_EQ(archiveMember(b, "94-5-14.lzh", "abc/def.005"), kStored) << what;
        }
      }
      // The other direction: each listed reason must have appeared at some count. It fails when a
      // step stops reporting its failure, or when the loop no longer reaches that step.
      for (const std::string& why : row.whys) {
        // Without an earlier archive there is none whose reading could fail, so that reason is not
        // asked for.
        if (archive.empty() && why.find("the archive could not be read") != std::string::npos) continue;
        EXPECT_TRUE(seen.count(why)) << row.call << (archive.empty() ? ", no archive before: " : ": ") << why;
      }
    }
  }
}

// One way for an outside archiver to let the cutter down. The exit status alone does not count as
// proof of a pack, so some of the scripts exit with 0.
struct KeptCase {
  const char* what;
  std::string script;  ///< the fake archiver
  Files before;        ///< besides the old note
  // The name under which the old note must be found afterwards, as the screen spells it too.
  const char* keptAs;
};

TEST(ArchiverFailure, KeepsTheOldNoteBesideItself) {
  // The archive "old archive" shows that an archive which merely exists proves nothing: after exit
  // 0 it is still as it was, so the note is kept. In the last case names 1 and 2 are taken, the
  // second in lower case, and because names are compared without case the copy becomes number 3.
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
    RunResult r = box.run({"--archiver", "lha", "A.LOG"}, {lha.pathVariable()});
    EXPECT_EQ(r.code, 0) << c.what;
    // The warning says "was packed" even here, because it is printed before the archiver runs; the
    // "kept as" line after it is what corrects it.
    EXPECT_EQ(r.out, beforeArchiver(box, "94-5-14.lzh") + "\nOld BaseNote kept as " + c.keptAs + "\n" + afterArchiver())
        << c.what;
    // Starting from the files that were there proves that none of them was overwritten, neither
    // the old archive nor the copies already numbered.
    Files want = c.before;
    want.insert({{"A.LOG", kChangedLog}, {"telegram.log", stampLine()}, {"ABC/DEF.005", fileOf(kChanged)}});
    // Assigned by name after the insert, as the name differs from case to case; the copy must hold
    // the old bytes exactly.
    want[c.keptAs] = kStored;
    EXPECT_EQ(box.files(), want) << c.what;
  }
}

// Each copy takes the next free name, passing over one that was there.
TEST(ArchiverFailure, ANoteChangedOftenInOneRunIsKeptUnderEachNextFreeName) {
  const std::string second = kNote5 + kBase + "Title: 二度目\nsecond one\nsecond two\n";
  const std::string third = kNote5 + kBase + "Title: 三度目\nthird one\nthird two\n";
  // Three replacements in one run, each of which fails to pack. Each reading takes the text that
  // the one before it had written as the old note.
  const std::string log = logOf(kHeader + kChanged + second + third + kEnd);
  FakeArchiver lha("exit 1");
  Sandbox box;
  box.write("ABC/DEF.005", kStored);
  // Number 2 is taken from the start, so the copies cannot be numbered by simply counting the
  // replacements of the run.
  box.write("ABC/DEF.005.2", "two");
  box.write("A.LOG", log);
  RunResult r = box.run({"--archiver", "lha", "A.LOG"}, {lha.pathVariable()});
  EXPECT_EQ(r.code, 0);
  for (const char* kept : {"ABC/DEF.005.1", "ABC/DEF.005.3", "ABC/DEF.005.4"})
    EXPECT_NE(r.out.find(std::string("Old BaseNote kept as ") + kept + "\n"), std::string::npos) << kept;
  // kStored goes to 1, kChanged passes over the taken 2 to 3, and the second text goes to 4. The
  // third text was never replaced and stays in the note file.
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
  // The PATH names only an empty directory, so no program called lha can be found, whatever is
  // installed. A start that fails must count like an archiver that fails.
  RunResult r = box.run({"--archiver", "lha", "A.LOG"}, {"PATH=" + empty.dir()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("ABC/DEF.005.1"), kStored);
  EXPECT_EQ(box.read("ABC/DEF.005"), fileOf(kChanged));
}

TEST(ArchiverFailure, AnArchiverOptionWithoutAProgramCutsNothing) {
  // The option as the last argument, with nothing after it, and the option with an empty name. The
  // second must not be taken as a wish for the built-in writer.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"A.LOG", "--archiver"},
                                               std::vector<std::string>{"--archiver", "", "A.LOG"}}) {
    Sandbox box;
    box.write("ABC/DEF.005", kStored);
    box.write("A.LOG", kChangedLog);
    RunResult r = box.run(args);
    EXPECT_EQ(r.code, 5) << args[1];
    EXPECT_EQ(r.err, "snipwell: --archiver needs the name of the archiver to run\n") << args[1];
    // Not even telegram.log is there: the arguments are checked before the first file is written,
    // and the log stays uncut.
    EXPECT_EQ(box.files(), (Files{{"A.LOG", kChangedLog}, {"ABC/DEF.005", kStored}})) << args[1];
  }
}

TEST(ArchiverFailure, IsStartedWithoutAShellInTheStartDirectory) {
  Sandbox tools;
  // The script records its working directory and then each argument on a line of its own, so an
  // argument split or joined on the way would show. It writes to a directory outside the box and
  // exits 1, since it packs nothing.
  FakeArchiver lha("pwd > '" + tools.path("seen") + "'; for a; do echo \"$a\"; done >> '" + tools.path("seen") +
                   "'; exit 1");
  Sandbox box;
  // A shell would substitute $(X); the old file is found without case.
  box.write("a$(x)/DEF.005", kStored);
  box.write("A.LOG", logOf("<A$(X).DEF>\n" + kChanged + kEnd));
  ASSERT_EQ(box.run({"--archiver", "lha", "A.LOG"}, {lha.pathVariable()}).code, 0);
  // The working directory, then three arguments: the command "a", the archive, and the old note.
  // The note's path is relative to the start directory and spelled as on disk, a$(x) in lower
  // case, not as in the header.
  EXPECT_EQ(tools.read("seen"), box.dir() + "\na\n94-5-14.lzh\na$(x)/DEF.005\n");
}

TEST(ReplacementBlock, BeginsTheNewFileOfAChangedNote) {
  // The old text of Note 6, used by the last case, where the changed note is reached by a
  // look-ahead instead of from the wait.
  const std::string stored6 = fileOf(kNote6 + kBase + "Title: six\nsix\n");
  const std::string archived = screenOf(warning("94-5-14.lzh")) + sj(kNewNote);
  // Each case gives its name, the log, the options, the files before, the files made or changed,
  // and the screen. The entry for 94-5-14.lzh is the text packed in it, not the archive's bytes.
  // In the first case the note that follows a replaced one keeps "first", and stores it before the
  // [ BASENOTE ] mark; a note begun by a look-ahead after a note that was not replaced loses such
  // a line.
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
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

TEST(ReplacementBlock, AnOldNoteThatCannotBeRemovedIsKeptBesideItself) {
  Sandbox box;
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", kChangedLog);
  // The pack itself succeeds here, and the first removal, that of the old note, fails. Its name
  // must still become free for the new note, so the old file is moved aside instead.
  RunResult r = box.runWithFault("remove:1", {"A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, beforeArchiver(box, "94-5-14.lzh") + "\nOld BaseNote kept as ABC/DEF.005.1\n" + afterArchiver());
  Files files = box.files();
  // The old text is then held twice, in the archive and in the copy numbered 1; that is the price
  // of never mixing it with the new note.
  EXPECT_EQ(archiveText(files["94-5-14.lzh"]), kStored);
  files.erase("94-5-14.lzh");
  EXPECT_EQ(files, (Files{{"A.LOG", kChangedLog},
                                {"telegram.log", stampLine()},
                                {"ABC/DEF.005.1", kStored},
                                {"ABC/DEF.005", fileOf(kChanged)}}));
}

TEST(ReplacementBlock, AnOldNoteThatCannotBeMovedEitherGetsTheNewNoteAfterIt) {
  // Both ways out are closed: the archiver fails, so the old note may not be removed, and the
  // rename that would move it aside fails too.
  FakeArchiver lha("exit 1");
  Sandbox box;
  box.write("ABC/DEF.005", kStored);
  box.write("A.LOG", kChangedLog);
  RunResult r = box.runWithFault("rename:1", {"--archiver", "lha", "A.LOG"}, {lha.pathVariable()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, beforeArchiver(box, "94-5-14.lzh") +
                       "\nOld BaseNote could not be moved; the new one follows it in ABC/DEF.005\n" + afterArchiver());
  // The last resort is to append: the old bytes come first and unchanged, the new note follows in
  // the same file. No copy and no archive appear.
  EXPECT_EQ(box.files(), (Files{{"A.LOG", kChangedLog},
                                {"telegram.log", stampLine()},
                                {"ABC/DEF.005", kStored + fileOf(kChanged)}}));
}
}  // namespace

namespace {
// A stored note read again, compared whole: what stays, what is replaced.
TEST(WholeComparison, KeepsTheSameTextAndReplacesAnEditedOne) {
  // The title and three lines, so that an edit can be placed in the first line, in the middle and
  // in the last. A comparison that stops after the first few lines would pass over the later ones.
  const std::string text = "Title: t\none\ntwo\nthree\n";
  // The response belongs to the file but not to the base note's text. It is what ends that text in
  // the log, and it must be in the rewritten file again after a change.
  const std::string reply = "Note 5-1  JIRO\nreply\n";
  const std::string stored = fileOf(kNote5 + kBase + text + reply);
  // A kept note shows its file's name without the new-note line; a changed one shows the warning,
  // then the new-note line, then the name.
  const std::string kept = headerNotice(kHeader) + kExisting + "File:DEF.005\n";
  const std::string changed = headerNotice(kHeader) + kExisting + warning("94-5-14.lzh") + kNewNote + "File:DEF.005\n";
  // The log shows the note with `shown` as its text, then its response.
  auto shows = [&](const std::string& shown) { return logOf(kHeader + kNote5 + kBase + shown + reply + kEnd); };
  // The files after a change: the new file is built from the log alone, response included, and the
  // archive holds the complete old file, with its response too.
  auto replaced = [&](const std::string& shown) {
    return Files{{"ABC/DEF.005", fileOf(kNote5 + kBase + shown + reply)}, {"94-5-14.lzh", stored}};
  };
  // The cases set edits against differences that are none. A log that ends early but agrees so far
  // proves no change, so nothing is written and no file name is shown; if it already disagreed, as
  // with "uno", the note is replaced by what there is. Prompts, marks, resets and sent mails are
  // judged as the body would store them, so they alone never count as an edit.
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
      {"a sent mail before an edit: the mail shows after the new file's name, which shows once",
       shows("Title: t\none\n[メール送信]\nhello\n.\nTWO\nthree\n"), {}, {{"ABC/DEF.005", stored}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + "Title: t\none\n.\nTWO\nthree\n" + reply)}, {"94-5-14.lzh", stored},
        {"sendmail.log", fileOf("{stamp}\nhello\n")}},
       changed + "{35}** Send Mail **\n{0}"},
      {"an edit after a reset: the new file holds the lines as the body stores them",
       shows("Title: t\none\n\x1b[mtwo!\nOPEN> 5\nthree\n"), {}, {{"ABC/DEF.005", stored}},
       replaced("Title: t\none\ntwo!\nthree\n"), changed},
  };
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

// Read twice in a row, a note is unchanged whichever block began its file.
TEST(WholeComparison, ANoteReadTwiceIsUnchangedWhicheverBlockBeganItsFile) {
  // What the second reading must show: the note is known and its file is named, with no warning
  // and no new-note line.
  const std::string again = kExisting + "File:DEF.005\n";
  const std::string six = kNote6 + kBase + "Title: six\n";
  // The ways a note file can begin differ in what they keep. In the second case the look-ahead
  // dropped "first", so the file holds only "second"; the log shows both lines again, and a
  // comparison that did not allow for the dropped line would call the note changed and pack it.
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
  for (const BoardCut& c : cuts) expectBoardCut(c);
}
}  // namespace
