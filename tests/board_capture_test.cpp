// The board capture end to end: the hand-over and the wait for a board's
// first note, board directories, the three outcomes of a note start that
// need no archiver, and the rules of the note body.
#include <gtest/gtest.h>

#include <string>

#include "board_cases.h"

namespace {
// Gives directory ABC and file stem DEF, so notes 5 and 6 of this board are ABC/DEF.005 and
// ABC/DEF.006.
const std::string kHeader = "<ABC.DEF>\n";
// The number after "Note" becomes the three-digit extension. A plain number begins a base note;
// "Note 5-1", as used further down, is a response and stays in the file of Note 5.
const std::string kNote5 = "Note 5    TARO      94/05/10 21:03\n";
const std::string kNote6 = "Note 6    HANAKO    94/05/11 08:15\n";
// The mark the board shows after a base note's line. Inside a note, a note line followed by this
// mark is what tells the next base note from a response.
const std::string kBase = "[ BASENOTE ]\n";
// The word "Title:" matters: a note begun by a look-ahead keeps its first line only when it is a
// title, so cases that replace this line by another get another file.
const std::string kTitle = "Title: こんにちは\n";
const std::string kEnd = "-- SCAN COMPLETED --\n";
// A line with no meaning to the capture, put between header and first note to show that the wait
// passes over it.
const std::string kHelp = "Type [?] for help.\n";

/// The screen of a new board ABC.DEF whose first note, DEF.005, is new.
const std::string kFirstNoteScreen =
    headerNotice(kHeader) + " Create new Directory :ABC\n" + kNewNote + "File:DEF.005\n";

// Covers the time from a header line to the first note: which headers are taken at all, what the
// wait ignores, and what ends it without a note.
TEST(BoardHeader, IsDeclinedOrAnnouncedAndWaitsForTheFirstNote) {
  // Each case gives its name, the log, the options, the files before, the files made or changed,
  // and the screen. The settings title shows that the place decides: as a first line it is
  // declined and the note after it is not captured, while in the wait it counts as a board and its
  // note becomes a file. After the end of the scan or the main menu prompt the wait is over, so a
  // later note line starts nothing and a mail is again cut to mail.log.
  const BoardCut cuts[] = {
      {"a board and its first note", logOf(kHeader + kHelp + kNote5 + kBase + kTitle + "text\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + kTitle + "text\n")}}, kFirstNoteScreen},
      {"-h prints the header without colour", logOf(kHeader + kNote5 + kBase + kEnd), {"-h"}, {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase)}},
       kHeader + " Create new Directory :ABC\n" + kNewNote + "File:DEF.005\n"},
      {"the settings title is declined", logOf("<端末環境の設定>\n" + kNote5 + kBase + "text\n" + kEnd), {}, {}, {},
       ""},
      {"a line that begins as the mail menu is declined",
       logOf("<s>ave <d>elete <r>eply>\n" + kNote5 + kBase + kEnd), {}, {}, {}, ""},
      {"in the wait the settings title is a header, and its notes go to the start directory",
       logOf(kHeader + "<端末環境の設定>\n" + kNote5 + kBase + kEnd), {}, {},
       {{sj("端末環境の設定.005"), fileOf(kNote5 + kBase)}},
       headerNotice(kHeader) + headerNotice("<端末環境の設定>\n") + kNewNote + "File:端末環境の設定.005\n"},
      {"the wait passes over escapes, the help line, menus and other lines",
       logOf(kHeader + "\x1b[2J\n" + kHelp + "INDEX>\n<a> menu\n<<A.B>>\n 5 TARO\nnote 5\n" + kNote5 + kBase + kEnd),
       {}, {}, {{"ABC/DEF.005", fileOf(kNote5 + kBase)}}, kFirstNoteScreen},
      {"a second header in the wait replaces the first", logOf(kHeader + kHelp + "<GHI.JKL>\n" + kNote5 + kBase + kEnd),
       {}, {}, {{"GHI/JKL.005", fileOf(kNote5 + kBase)}},
       headerNotice(kHeader) + headerNotice("<GHI.JKL>\n") + " Create new Directory :GHI\n" + kNewNote +
           "File:JKL.005\n"},
      {"the end of the scan before a note ends the capture; later lines are dispatched",
       logOf(kHeader + kEnd + kNote5 + kBase + "text\n"), {}, {}, {}, headerNotice(kHeader)},
      {"the main menu prompt in the wait ends the capture; later lines are dispatched",
       logOf(kHeader + kHelp + "MAIN>> \nNumber : 3\nSender : TARO\nhi\nMAIN>\n" + kNote5 + kBase + kEnd), {}, {},
       {{"mail.log", fileOf("{stamp}\n\nSender : TARO\nhi\n")}},
       headerNotice(kHeader) + "{35}** Recieve Mail **\n{0}"},
      {"the log ends in the wait", logOf(kHeader + kHelp), {"-d"}, {}, {}, headerNotice(kHeader)},
      {"the log ends right after the note line: the new note's file begins with it", logOf(kHeader + kNote5),
       {"-d"}, {}, {{"ABC/DEF.005", fileOf(kNote5)}}, kFirstNoteScreen},
  };
  // Each case is run and checked on its own; the first field names it in a failure.
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

TEST(BoardDirectories, AreMadeWhenMissingAndFoundWithoutCase) {
  // Only the last dot separates the file stem; the dots before it separate directories. This name
  // gives the directory ABC/DEF and the stem GHI.
  const std::string nested = "<ABC.DEF.GHI>\n";
  // Two notes in one board, so that a notice for the directory printed once per note instead of
  // once per board would show.
  const std::string twoNotes = kNote5 + kBase + kTitle + kNote6 + kBase + "Title: two\n" + kEnd;
  // The screen names a note file without its directory.
  const std::string newFiles = kNewNote + "File:GHI.005\n" + kNewNote + "File:GHI.006\n";
  // The notice gives the whole path, ABC/DEF, whether one level or both had to be made. A
  // directory found in another case is used as it is spelled on disk, so the notes go to abc/Def.
  // Where a plain file ABC blocks the way, the note goes to the start directory as DEF.005 and no
  // directory is announced.
  const BoardCut cuts[] = {
      {"a two-level board makes both levels and says so once", logOf(nested + twoNotes), {}, {},
       {{"ABC/DEF/GHI.005", fileOf(kNote5 + kBase + kTitle)},
        {"ABC/DEF/GHI.006", fileOf(kNote6 + kBase + "Title: two\n")}},
       headerNotice(nested) + " Create new Directory :ABC/DEF\n" + newFiles},
      {"its parent may exist already", logOf(nested + twoNotes), {}, {{"ABC/old", "x"}},
       {{"ABC/DEF/GHI.005", fileOf(kNote5 + kBase + kTitle)},
        {"ABC/DEF/GHI.006", fileOf(kNote6 + kBase + "Title: two\n")}},
       headerNotice(nested) + " Create new Directory :ABC/DEF\n" + newFiles},
      {"an existing directory is not announced", logOf(nested + twoNotes), {}, {{"ABC/DEF/old", "x"}},
       {{"ABC/DEF/GHI.005", fileOf(kNote5 + kBase + kTitle)},
        {"ABC/DEF/GHI.006", fileOf(kNote6 + kBase + "Title: two\n")}},
       headerNotice(nested) + newFiles},
      {"directories are found without case", logOf(nested + twoNotes), {}, {{"abc/Def/old", "x"}},
       {{"abc/Def/GHI.005", fileOf(kNote5 + kBase + kTitle)},
        {"abc/Def/GHI.006", fileOf(kNote6 + kBase + "Title: two\n")}},
       headerNotice(nested) + newFiles},
      {"a name without a dot cannot be a directory: the start directory holds the notes",
       logOf("<ABC>\n" + kNote5 + kBase + kEnd), {}, {}, {{"ABC.005", fileOf(kNote5 + kBase)}},
       headerNotice("<ABC>\n") + kNewNote + "File:ABC.005\n"},
      {"a file in the way of the directory", logOf(kHeader + kNote5 + kBase + kEnd), {}, {{"ABC", "x"}},
       {{"DEF.005", fileOf(kNote5 + kBase)}}, headerNotice(kHeader) + kNewNote + "File:DEF.005\n"},
      // 83 41 and 83 61: the second bytes are not letters.
      {"names differing in a second byte that looks like a letter are two boards",
       logOf("<ア.X>\n" + kNote5 + kBase + kEnd + "<ヂ.X>\n" + kNote5 + kBase + kTitle + kEnd), {}, {},
       {{sj("ア/X.005"), fileOf(kNote5 + kBase)}, {sj("ヂ/X.005"), fileOf(kNote5 + kBase + kTitle)}},
       headerNotice("<ア.X>\n") + " Create new Directory :ア\n" + kNewNote + "File:X.005\n" +
           headerNotice("<ヂ.X>\n") + " Create new Directory :ヂ\n" + kNewNote + "File:X.005\n"},
  };
  // The last case depends on reading Shift-JIS by characters: bytes 41 and 61 alone are the
  // letters A and a, and a comparison without case that went byte by byte would put both boards
  // into one directory.
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

TEST(BoardDirectories, OneThatCannotBeMadeLeavesTheNotesInTheStartDirectory) {
  Sandbox box;
  std::string log = logOf(kHeader + kNote5 + kBase + kEnd);
  box.write("A.LOG", log);
  // The first mkdir fails, which for this one-level board is the only one needed. The run goes on
  // and ends with 0, since a note in the wrong place is better than a note lost.
  RunResult r = box.runWithFault("mkdir:1", {"A.LOG"});
  EXPECT_EQ(r.code, 0);
  // No "Create new Directory" line: the notice is for a directory that was made, not for the
  // attempt.
  EXPECT_EQ(r.out, cutScreen(box, screenOf(headerNotice(kHeader) + kNewNote + "File:DEF.005\n")));
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"telegram.log", stampLine()}, {"DEF.005", fileOf(kNote5 + kBase)}}));
}

// For a note line with a known number, the question is whether its text is already stored. The
// cases go through the ways a note can start, from the wait or by a look-ahead, against files that
// are absent, the same, or too little compared to tell.
TEST(NoteStart, TellsNewFromKeptNotes) {
  // The stored text up to "line one". Cases add to it on either side, so that what the run
  // appended can be told from what was there.
  const std::string stored5 = kNote5 + kBase + kTitle + "line one\n";
  // Its title differs from the base note's and its note line has "5-1", so it begins a response:
  // the point from which lines are appended to a kept file.
  const std::string response = "Note 5-1  JIRO      94/05/11 09:00\nTitle: Re: こんにちは\nreply\n";
  // The known note's screen, for a board whose directory exists already: no notice of a new
  // directory and no new-note line.
  const std::string kept = headerNotice(kHeader) + kExisting + "File:DEF.005\n";
  // A single text line of 200 bytes, held by both the file and the log, so the note must be found
  // to be the same however long its lines are.
  std::string longLine(200, 'x');
  // The first line after a look-ahead is the delicate one. Title lines are stored; in "first",
  // "second" the first is dropped and the file begins with the mark and "second". Read again, such
  // a file must still count as the same note. When the log ends before the text could be compared
  // to its end, the file stays as it is and its name is not shown.
  const BoardCut cuts[] = {
      {"new from the wait, a title right after the note line",
       logOf(kHeader + kNote5 + kTitle + "text\n" + kEnd), {}, {}, {{"ABC/DEF.005", fileOf(kNote5 + kTitle + "text\n")}},
       kFirstNoteScreen},
      {"new by a look-ahead: the note line, the look-ahead, a title",
       logOf(kHeader + kNote5 + kBase + kTitle + kNote6 + kBase + "Title: two\ntext\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + kTitle)}, {"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: two\ntext\n")}},
       kFirstNoteScreen + kNewNote + "File:DEF.006\n"},
      {"new: a first line that ends the note is not written into it",
       logOf(kHeader + kNote5 + "MAIN>> \nNumber : 3\nSender : TARO\nhi\nMAIN>\n"), {}, {},
       {{"ABC/DEF.005", fileOf(kNote5)}, {"mail.log", fileOf("{stamp}\n\nSender : TARO\nhi\n")}},
       kFirstNoteScreen + "{35}** Recieve Mail **\n{0}"},
      {"new by a look-ahead: a first line that is no title is dropped",
       logOf(kHeader + kNote5 + kBase + kTitle + kNote6 + kBase + "first\nsecond\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + kTitle)}, {"ABC/DEF.006", fileOf(kNote6 + kBase + "second\n")}},
       kFirstNoteScreen + kNewNote + "File:DEF.006\n"},
      {"kept: the same text; appending begins at the response's note line",
       logOf(kHeader + kNote5 + kBase + kTitle + "line one\nline two\n" + response + kEnd), {},
       {{"ABC/DEF.005", fileOf(stored5 + "line two\n")}}, {{"ABC/DEF.005", fileOf(stored5 + "line two\n" + response)}},
       kept},
      {"kept: a note begun by a look-ahead, read again",
       logOf(kHeader + kNote5 + kBase + kTitle + kNote6 + kBase + "Title: two\nsix\nmore\nNote 6-1\nreply\n" + kEnd),
       {}, {{"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: two\nsix\nmore\n")}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + kTitle)},
        {"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: two\nsix\nmore\nNote 6-1\nreply\n")}},
       headerNotice(kHeader) + kNewNote + "File:DEF.005\n" + kExisting + "File:DEF.006\n"},
      {"kept: a file whose block dropped a first line that was no title",
       logOf(kHeader + kNote5 + kBase + "line one\nline two\nNote 5-1\nreply\n" + kEnd), {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + "line two\n")}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + "line two\nNote 5-1\nreply\n")}}, kept},
      {"kept: a long text line is compared whole",
       logOf(kHeader + kNote6 + kBase + "Title: six\n" + kNote5 + kBase + kTitle + longLine + "\n" + kEnd), {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + kTitle + longLine + "\n")}},
       {{"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: six\n")}},
       headerNotice(kHeader) + kNewNote + "File:DEF.006\n" + kExisting + "File:DEF.005\n"},
      {"a first line that is a note line leaves nothing to compare: kept, and the body begins with it",
       logOf(kHeader + kNote5 + "Note 5-1\nTitle: Re\nline one\nreply\n" + kEnd), {},
       {{"ABC/DEF.005", fileOf(kNote5 + "x\nTitle: Re\nline one\n")}},
       {{"ABC/DEF.005", fileOf(kNote5 + "x\nTitle: Re\nline one\nNote 5-1\nTitle: Re\nline one\nreply\n")}},
       kept},
      {"kept: a file found without case", logOf(kHeader + kNote5 + kBase + kTitle + "line one\n" + response + kEnd),
       {}, {{"abc/def.005", fileOf(stored5)}}, {{"abc/def.005", fileOf(stored5 + response)}}, kept},
      {"kept: the log ends inside its text, which agrees so far",
       logOf(kHeader + kNote5 + kBase + kTitle + "line one\n"), {"-d"},
       {{"ABC/DEF.005", fileOf(stored5 + "line two\n")}}, {}, headerNotice(kHeader) + kExisting},
      {"existing: the log ends in a first line that is no title: too little to tell, nothing is added",
       logOf(kHeader + kNote5 + kBase + "other"), {}, {{"ABC/DEF.005", fileOf(stored5)}}, {},
       headerNotice(kHeader) + kExisting},
      {"new by a look-ahead the log ends at: the note line and the look-ahead begin its file",
       logOf(kHeader + kNote5 + kBase + kTitle + kNote6 + kBase), {"-d", "-r"}, {},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + kTitle)}, {"ABC/DEF.006", fileOf(kNote6 + kBase)}},
       kFirstNoteScreen + "Log:" + kNote5 + "log:" + kTitle + kNewNote + "File:DEF.006\n" + "Log:" + kNote6},
      {"existing: the log ends right after the note line", logOf(kHeader + kNote5), {"-d"},
       {{"ABC/DEF.005", fileOf(stored5)}}, {}, headerNotice(kHeader) + kExisting},
  };
  // For a kept note the expected file is the old bytes followed by the response alone; a base text
  // appended a second time would fail the comparison.
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

TEST(NoteStart, AfterAnUnchangedNoteOnlyItsOwnTextIsPassedOver) {
  // The text as stored: no prompt, no look-ahead mark, the text after a reset.
  const std::string stored5 = kNote5 + kBase + kTitle + "line one\nline two\nred\n";
  // The same text as the log shows it, with a prompt, a cut-off mark and a reset among the lines.
  // All of it belongs to Note 5 and must be passed over without being appended.
  const std::string shown = kHeader + kNote5 + kBase + kTitle + "line one\nline two\nOPEN> 5\n[ BASENO\n\x1b[mred\n";
  const std::string kept = headerNotice(kHeader) + kExisting + "File:DEF.005\n";
  // A probe put after the end of the note. It reaches mail.log only if the capture has ended and
  // lines are dispatched again; if the note were still being read, it would be taken as part of
  // its text.
  const std::string mailAfter = "Number : 3\nSender : TARO\nhi\nMAIN>\n";
  // The {stamp} mark stands for the log's time stamp, which the check has to fill in.
  const Files mailLog = {{"mail.log", fileOf("{stamp}\n\nSender : TARO\nhi\n")}};
  const std::string received = "{35}** Recieve Mail **\n{0}";
  // The mail log plus the note file with its old bytes, so that the cases state both: the mail was
  // cut, and the note did not grow.
  Files withMail = mailLog;
  withMail["ABC/DEF.005"] = fileOf(stored5);
  // Each case ends the unchanged note in another way: prompt, end of scan, responses header, next
  // board, next note. Text passed over must not hide these lines. A sent mail is no end: its body
  // goes to sendmail.log even while the note is only being compared, and the lines after it are
  // compared on.
  const BoardCut cuts[] = {
      {"the main menu prompt ends the note; what follows is dispatched", logOf(shown + "MAIN>> \n" + mailAfter),
       {}, {{"ABC/DEF.005", fileOf(stored5)}}, withMail, kept + received},
      {"the end of the scan", logOf(shown + kEnd + mailAfter), {}, {{"ABC/DEF.005", fileOf(stored5)}}, withMail,
       kept + received},
      {"the responses header", logOf(shown + "\x1b[36m----  Response  ----\n" + mailAfter), {},
       {{"ABC/DEF.005", fileOf(stored5)}}, withMail, kept + received},
      {"a board header starts the next board", logOf(shown + "<GHI.JKL>\n" + kNote6 + kBase + "six\n" + kEnd), {},
       {{"ABC/DEF.005", fileOf(stored5)}},
       {{"ABC/DEF.005", fileOf(stored5)}, {"GHI/JKL.006", fileOf(kNote6 + kBase + "six\n")}},
       kept + headerNotice("<GHI.JKL>\n") + " Create new Directory :GHI\n" + kNewNote + "File:JKL.006\n"},
      {"a base note's look-ahead starts the next note", logOf(shown + kNote6 + kBase + "Title: six\nsix\n" + kEnd),
       {}, {{"ABC/DEF.005", fileOf(stored5)}},
       {{"ABC/DEF.005", fileOf(stored5)}, {"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: six\nsix\n")}},
       kept + kNewNote + "File:DEF.006\n"},
      {"a sent mail in its text goes to sendmail.log; the text after it is compared, and nothing is added",
       logOf(shown + "[メール送信]\nhello\n.\nmore\n" + kEnd), {}, {{"ABC/DEF.005", fileOf(stored5 + ".\nmore\n")}},
       {{"sendmail.log", fileOf("{stamp}\nhello\n")}}, kept + "{35}** Send Mail **\n{0}"},
      {"the third line read ends it when the second matched",
       logOf(kHeader + kNote5 + kBase + kTitle + kNote6 + kBase + "Title: six\nsix\nNote 6-1\nreply\n" + kEnd),
       {}, {{"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: six\nsix\n")}},
       {{"ABC/DEF.005", fileOf(kNote5 + kBase + kTitle)},
        {"ABC/DEF.006", fileOf(kNote6 + kBase + "Title: six\nsix\nNote 6-1\nreply\n")}},
       headerNotice(kHeader) + kNewNote + "File:DEF.005\n" + kExisting + "File:DEF.006\n"},
      {"a main menu prompt as the second line read leaves nothing to compare: kept",
       logOf(kHeader + kNote5 + kBase + "MAIN>> \n" + mailAfter), {}, {{"ABC/DEF.005", fileOf(stored5)}}, withMail,
       kept + received},
  };
  // In the last case the prompt comes where text to compare was expected. With no line that
  // differs, the note is kept and not replaced.
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

// A note file that cannot be opened for appending is not passed over like a directory that cannot
// be made: going on would lose the note, so the run stops.
TEST(NoteStart, ANoteFileThatCannotBeOpenedForAppendingEndsTheRun) {
  Sandbox box;
  std::string log = logOf(kHeader + kNote5 + kBase + kEnd);
  box.write("A.LOG", log);
  // telegram.log, the log, the note file for reading, then for appending.
  RunResult r = box.runWithFault("open:4", {"-d", "A.LOG"});
  // The run's exit code is 2, unlike the 0 of the cases where another place for the note could be
  // found.
  EXPECT_EQ(r.code, 2);
  // The directory and the new note were already announced when the opening failed, so the full
  // first-note screen comes before the message.
  EXPECT_EQ(r.out, kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is ") + box.path("A.LOG") +
                       " >>>\n\n" + screenOf(kFirstNoteScreen) + "Cannot open logfile !\n");
  EXPECT_NE(r.err.find("cannot open DEF.005"), std::string::npos) << r.err;
  // With -d a log is removed once it is cut; here it must still be there, as its note was not
  // stored. Only the stamp written before the failure remains beside it.
  EXPECT_EQ(box.files(), (Files{{"A.LOG", log}, {"telegram.log", stampLine()}}));
}

TEST(NoteBody, WritesTheNoteUpToItsEnd) {
  // The beginning shared by the cases below: the log's lines up to and including the title. `note`
  // is the same without the header, which is how the file begins.
  const std::string start = kHeader + kNote5 + kBase + kTitle;
  const std::string note = kNote5 + kBase + kTitle;
  // This prompt is taken for a header although it has no angle brackets. Its first and last
  // characters are cut off like the brackets of a name, and the slash becomes an underscore, which
  // gives the stem "l_TAB) go next  (BS) return  (^D) quit :". Having no dot, it gets no
  // directory.
  const std::string prompt = "(l/TAB) go next  (BS) return  (^D) quit : \n";
  const std::string sent = "{35}** Send Mail **\n{0}";
  // Three kinds of lines: those that end the note, those that are dropped or changed, and those
  // stored as they stand. The line after a note line is read ahead and must still be judged by the
  // same rules, so a header, a prompt or a sent mail in that place works as it would elsewhere.
  // For the reset, only an m as the third byte counts: "ESC [m" is cut off and its text kept,
  // while "ESC [0m" is stored unchanged.
  const BoardCut cuts[] = {
      {"a new header ends it; the next board's first note keeps its [ BASENOTE line",
       logOf(start + "a\n<GHI.JKL>\nNote 7    X\n[ BASENOTE ]\nfirst\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}, {"GHI/JKL.007", fileOf("Note 7    X\n[ BASENOTE ]\nfirst\n")}},
       kFirstNoteScreen + headerNotice("<GHI.JKL>\n") + " Create new Directory :GHI\n" + kNewNote +
           "File:JKL.007\n"},
      {"so does the first note after a header met in the wait",
       logOf(start + "a\n<GHI.JKL>\n" + kHelp + "<MNO.PQR>\nNote 7    X\n[ BASENOTE ]\nfirst\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}, {"MNO/PQR.007", fileOf("Note 7    X\n[ BASENOTE ]\nfirst\n")}},
       kFirstNoteScreen + headerNotice("<GHI.JKL>\n") + headerNotice("<MNO.PQR>\n") +
           " Create new Directory :MNO\n" + kNewNote + "File:PQR.007\n"},
      {"a header that ends in > without a line end", logOf(start + "a\n<GHI.JKL>"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}}, kFirstNoteScreen + headerNotice("<GHI.JKL>")},
      {"the scan prompt ends it and is announced as a header",
       logOf(start + "a\n" + prompt + "Note 9    X\n[ BASENOTE ]\nTitle: t\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")},
        {"l_TAB) go next  (BS) return  (^D) quit :.009", fileOf("Note 9    X\n[ BASENOTE ]\nTitle: t\n")}},
       kFirstNoteScreen + headerNotice(prompt) + kNewNote + "File:l_TAB) go next  (BS) return  (^D) quit :.009\n"},
      {"the end of the scan ends it; the next line is dispatched", logOf(start + "a\n" + kEnd + "after\n"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}}, kFirstNoteScreen},
      {"the responses header ends it", logOf(start + "a\n\x1b[36m----  Response  ----\nreply\n"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}}, kFirstNoteScreen},
      {"so does a line with its first 20 bytes from the 6th byte on",
       logOf(start + "a\nNote>\x1b[36m----  Response  -- 2 --\nreply\n"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}}, kFirstNoteScreen},
      {"whatever its first five bytes are", logOf(start + "a\n12:34\x1b[36m----  Response  -- 2 --\nreply\n"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}}, kFirstNoteScreen},
      {"the main menu prompt ends it", logOf(start + "a\nMAIN>> \nafter\n"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}}, kFirstNoteScreen},
      {"a note line and its look-ahead are written",
       logOf(start + "Note 5-1  JIRO\nTitle: Re\nNote 5-2  KING\nNote 5-3\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "Note 5-1  JIRO\nTitle: Re\nNote 5-2  KING\nNote 5-3\n")}},
       kFirstNoteScreen},
      {"a look-ahead that is a header: the note line is written, the header starts a board",
       logOf(start + "Note 5-2  KING\n<X.Y>\n" + kEnd), {}, {}, {{"ABC/DEF.005", fileOf(note + "Note 5-2  KING\n")}},
       kFirstNoteScreen + headerNotice("<X.Y>\n")},
      {"a look-ahead that is the main menu prompt ends the note",
       logOf(start + "Note 5-2  KING\nMAIN>> \nNumber : 3\nSender : TARO\nhi\nMAIN>\n"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "Note 5-2  KING\n")}, {"mail.log", fileOf("{stamp}\n\nSender : TARO\nhi\n")}},
       kFirstNoteScreen + "{35}** Recieve Mail **\n{0}"},
      {"a look-ahead that begins a sent mail", logOf(start + "Note 5-2  KING\n[メール送信]\nhello\n.\n" + kEnd), {},
       {}, {{"ABC/DEF.005", fileOf(note + "Note 5-2  KING\n.\n")}, {"sendmail.log", fileOf("{stamp}\nhello\n")}},
       kFirstNoteScreen + sent},
      {"a sent mail that ends at the main menu prompt ends the note",
       logOf(start + "a\n[メール送信]\nhello\nMAIN>> \nNumber : 3\nSender : TARO\nhi\nMAIN>\n"), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}, {"sendmail.log", fileOf("{stamp}\nhello\n")},
        {"mail.log", fileOf("{stamp}\n\nSender : TARO\nhi\n")}},
       kFirstNoteScreen + sent + "{35}** Recieve Mail **\n{0}"},
      {"a look-ahead that begins [ BASENO is dropped", logOf(start + "Note 5-1  JIRO\n[ BASENOX ]\nreply\n" + kEnd),
       {}, {}, {{"ABC/DEF.005", fileOf(note + "Note 5-1  JIRO\nreply\n")}}, kFirstNoteScreen},
      {"OPEN> and [ BASENO lines are dropped", logOf(start + "OPEN> 5\n[ BASENOTE ]\n[ BASENO\na\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}}, kFirstNoteScreen},
      {"an escape with m third keeps the text after it; alone it is stored as an empty line",
       logOf(start + "\x1b[mtext\n\x1b" "Xm\n\x1b[0m\n\x1b[36m----  Response\n\x1b\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "text\n\n\x1b[0m\n\x1b[36m----  Response\n\x1b\n")}}, kFirstNoteScreen},
      {"-r echoes the text kept after a reset", logOf(start + "\x1b[mtext\n" + kEnd), {"-r"}, {},
       {{"ABC/DEF.005", fileOf(note + "text\n")}}, kFirstNoteScreen + "Log:" + kNote5 + "log:" + kTitle + "log:text\n"},
      {"other lines as they stand", logOf(start + "ab\bc\n\ttab\nMAIN> \nOPEN\n<x\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "ab\bc\n\ttab\nMAIN> \nOPEN\n<x\n")}}, kFirstNoteScreen},
      {"a sent mail inside it: its ending line, cleaned, goes into the note",
       logOf(start + "a\n[メール送信]\nhello\n.x\b\nb\n" + kEnd), {}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n.\nb\n")}, {"sendmail.log", fileOf("{stamp}\nhello\n")}},
       kFirstNoteScreen + sent},
      {"-r echoes the note line of a new note and each line written",
       logOf(start + "a\n\x1b[m\nOPEN>\nNote 5-1\nTitle: Re\n[メール送信]\nhello\n.\n" + kEnd), {"-r"}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n\nNote 5-1\nTitle: Re\n.\n")}, {"sendmail.log", fileOf("{stamp}\nhello\n")}},
       kFirstNoteScreen + "Log:" + kNote5 + "log:" + kTitle + "log:a\nlog:Title: Re\n" + sent +
           "log:hello\nlog:.\n"},
      {"the log ends inside it", logOf(start + "a\nb"), {"-d"}, {}, {{"ABC/DEF.005", fileOf(note + "a\nb")}},
       kFirstNoteScreen},
      {"a note line that is the log's last line is written", logOf(start + "a\nNote 5-1\n"), {"-d"}, {},
       {{"ABC/DEF.005", fileOf(note + "a\nNote 5-1\n")}}, kFirstNoteScreen},
      {"the log ends inside a sent mail", logOf(start + "a\n[メール送信]\nhello"), {"-d"}, {},
       {{"ABC/DEF.005", fileOf(note + "a\n")}, {"sendmail.log", fileOf("{stamp}\nhello")}}, kFirstNoteScreen + sent},
  };
  // In the case with -r, the empty line and the response's note line go to the file without an
  // echo, so the echo is not a full picture of what was written.
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

// A thread followed over three evenings: the same responses, then one more,
// then one of them edited. Each is stored once, the edited one twice, the
// newer last; whether the logs are cut in three runs (the file read again)
// or in one (what was written remembered).
TEST(NoteBody, AThreadReadAgainKeepsEachResponseOnce) {
  // The base note is the same on all three evenings, so the file is never replaced and only the
  // responses decide what is appended.
  const std::string note = kNote5 + kBase + kTitle + "text\n";
  const std::string r1 = "Note 5-1  JIRO      94/05/11 09:00\nTitle: Re\nfirst reply\n";
  // The reset before "reply" is in the log only; r2stored is the form in the file. Reading r2
  // again must compare the stored form, or the response would be appended every evening.
  const std::string r2 = "Note 5-2  SABU      94/05/11 10:00\nTitle: Re\nsecond\n\x1b[mreply\n";
  const std::string r2stored = "Note 5-2  SABU      94/05/11 10:00\nTitle: Re\nsecond\nreply\n";
  // The note line is the same as in r2 and only the text differs, so a response cannot be
  // recognised by its note line alone.
  const std::string r2edited = "Note 5-2  SABU      94/05/11 10:00\nTitle: Re\nsecond, edited\nreply\n";
  const std::string r3 = "Note 5-3  SHIRO     94/05/12 20:00\nTitle: Re\nthird\n";
  const std::string logs[] = {
      logOf(kHeader + note + r1 + r2 + kEnd),
      logOf(kHeader + note + r1 + r2 + r3 + kEnd),
      logOf(kHeader + note + r1 + r2edited + r3 + kEnd),
  };
  // The order is that of arrival: r1 and r2 on the first evening, r3 on the second, the edited r2
  // on the third. The old r2 stays in its place; nothing inside the file is rewritten.
  const std::string want = fileOf(note + r1 + r2stored + r3 + r2edited);
  {
    Sandbox box;
    // The same name is used for each log, and -d removes it after its run. Each run knows of
    // earlier responses only what it reads from the note file.
    for (const std::string& log : logs) {
      box.write("A.LOG", log);
      ASSERT_EQ(box.run({"-d", "A.LOG"}).code, 0);
    }
    EXPECT_EQ(box.read("ABC/DEF.005"), want);
  }
  {
    Sandbox box;
    // Logs A, B and C get the years 1994 to 1996, so the order by name and the order by time are
    // both the order of the evenings.
    for (int i = 0; i < 3; ++i) box.write(std::string(1, char('A' + i)) + ".LOG", logs[i], testTime(1994 + i));
    ASSERT_EQ(box.run({"-d", "*.LOG"}).code, 0);
    // The result must be the same as from three runs, though here the later logs meet responses
    // that this very run has written.
    EXPECT_EQ(box.read("ABC/DEF.005"), want);
  }
}

// A response held because the file has its note line is written whole when
// its bytes are new, with -r showing it as it would have; a response whose
// look-ahead is a note line stays two responses, as the file shows them.
TEST(NoteBody, AResponseThatDiffersIsWrittenAsItWasRead) {
  // This base text is unchanged in both cases, so each difference in the file comes from the
  // responses.
  const std::string note = kNote5 + kBase + kTitle + "text\n";
  const std::string r1 = "Note 5-1  JIRO\nreply\n";
  const std::string r1new = "Note 5-1  JIRO\nreply, edited\n";
  // Two responses in a row, the first without any text. The line read ahead after "Note 5-2" is
  // itself a note line and must begin the next response instead of belonging to this one.
  const std::string pair = "Note 5-2  KING\nNote 5-3\nthird\n";
  // In the first case r1new is held until it proves to differ, then written at the end of the file
  // and echoed only at that moment; the known pair gives no echo. In the second, "Note 5-2" is
  // found as stored, and only "Note 5-3" with its edited text is appended. Taken as one response,
  // the two would both have been written again.
  const BoardCut cuts[] = {
      {"-r echoes a held response when it is written", logOf(kHeader + note + r1new + pair + kEnd), {"-r"},
       {{"ABC/DEF.005", fileOf(note + r1 + pair)}}, {{"ABC/DEF.005", fileOf(note + r1 + pair + r1new)}},
       headerNotice(kHeader) + kExisting + "File:DEF.005\nlog:reply, edited\n"},
      {"a look-ahead that is a note line begins a response of its own",
       logOf(kHeader + note + r1 + "Note 5-2  KING\nNote 5-3\nthird, edited\n" + kEnd), {},
       {{"ABC/DEF.005", fileOf(note + r1 + pair)}},
       {{"ABC/DEF.005", fileOf(note + r1 + pair + "Note 5-3\nthird, edited\n")}},
       headerNotice(kHeader) + kExisting + "File:DEF.005\n"},
  };
  // The old bytes always come first in the expected file: an edited response is added, not put in
  // the place of the old one.
  for (const BoardCut& c : cuts) expectBoardCut(c);
}

// The stamp of each log goes to telegram.log in the start directory. A cut that ends inside a note
// is still busy with the board's directory, and the next log must not begin there.
TEST(NoteBody, ALogEndingInsideANoteLeavesTheNextLogsStampInTheStartDirectory) {
  Sandbox box;
  // Different years give the two logs different stamps, so a stamp written twice or left out would
  // show.
  box.write("A.LOG", logOf(kHeader + kNote5 + kBase + "a\n"), testTime(1994));
  box.write("B.LOG", logOf(kHeader + kNote6 + kBase + "b\n"), testTime(1995));
  RunResult r = box.run({"-d", "*.LOG"});
  EXPECT_EQ(r.code, 0);
  // One telegram.log with both stamps, and none under ABC. The logs themselves are gone because of
  // -d.
  EXPECT_EQ(box.files(), (Files{{"telegram.log", stampLine(1994) + stampLine(1995)},
                                {"ABC/DEF.005", fileOf(kNote5 + kBase + "a\n")},
                                {"ABC/DEF.006", fileOf(kNote6 + kBase + "b\n")}}));
}
}  // namespace

// What the store forgets of a board left long ago (a reader of many boards)
// it learns again: a note re-read after hundreds of other boards is still
// the stored one, and a response it holds is not appended again, whatever
// case its board is named in this time.
TEST(BoardDirectories, ABoardVisitedAgainAfterManyOthersIsTheSame) {
  // Board, note and response come first in the log and again at its very end, with the crowd of
  // other boards between them.
  const std::string note = kNote5 + kBase + kTitle + "text\n";
  const std::string response = "Note 5-1  JIRO      94/05/11 09:00\nreply\n";
  std::string log = kHeader + note + response + kEnd;
  // 300 boards, X0.N to X299.N, each with a directory and a note of its own, so that whatever is
  // remembered of the first board has every reason to be dropped.
  for (int b = 0; b < 300; ++b) log += "<X" + std::to_string(b) + ".N>\nNote 1    TARO\n" + kBase + "x\n" + kEnd;
  // The board's directory is now written in lower case, while ABC exists on disk. One response is
  // new, so the test also shows that appending still works after the return.
  log += "<abc.DEF>\n" + note + response + "Note 5-2  SABURO    94/05/12 10:00\nmore\n" + kEnd;
  Sandbox box;
  box.write("A.LOG", logOf(log));
  RunResult r = box.run({"-h", "A.LOG"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Only Note 5-2 was added. Had the earlier visit been forgotten without reading the file again,
  // the first response would stand here twice.
  EXPECT_EQ(box.read("ABC/DEF.005"), fileOf(note + response + "Note 5-2  SABURO    94/05/12 10:00\nmore\n"));
  // A second directory "abc" would split the board in two, and its note would then pass as new.
  EXPECT_EQ(r.out.find("Create new Directory :abc"), std::string::npos);
  // Proof that the crowd was really cut, down to its last board; without it the test could pass on
  // a log that was hardly read.
  EXPECT_EQ(box.read("X299/N.001"), fileOf("Note 1    TARO\n" + kBase + "x\n"));
}
