// The note start's decision for a base note read again: the log's text of
// it, line by line, against the stored text; and the form in which the
// note body stores a line, which both sides are compared in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/note_kind.h"
#include "capture/mail.h"
#include "text/line_hash.h"

namespace {
using Lines = std::vector<std::string>;

// The hash covers the line end too, so both sides must hold their lines in the same form, with
// "\n" at the end.
uint64_t hashOf(const std::string& line) { return lineHash(line.data(), line.size()); }

// Runs the comparison as the note start does: line by line, stopping at
// the first that leaves no way of lining up.
NoteKind compare(const Lines& stored, const Lines& shown, TextEnd end) {
  // The stored side is handed over as hashes alone, one for each line in file order; its text is
  // not looked at again.
  std::vector<uint64_t> hashes;
  for (const std::string& line : stored) hashes.push_back(hashOf(line));
  // Carries the state from one shown line to the next, so each comparison needs a fresh one and
  // the lines must come in the log's order.
  TextComparison at;
  // The last argument says whether the line can be a title, here told by its first letter. A false
  // return settles the matter as Changed, so a differing line counts even where the log ends soon
  // after it.
  for (const std::string& line : shown)
    if (!compareNoteLine(at, hashes.data(), hashes.size(), hashOf(line), line[0] == 'T')) return NoteKind::Changed;
  // Reached when every shown line fitted. What is left to judge is whether stored lines remain:
  // that is fine when the log ended, but a removed line when the note did.
  return classifyNote(at, hashes.size(), end);
}

TEST(ClassifyNote, ComparesTheWholeText) {
  // The rows vary this text. Its first line is a title, which decides whether a stored file may
  // lack it.
  const Lines stored = {"Title: t\n", "one\n", "two\n", "three\n"};
  // A file begun by a look-ahead whose first line was no title lacks it.
  const Lines dropped = {"two\n", "three\n"};
  // Take stored "two, three" against shown "one, two, three": "one" is no title, so the file may
  // have left it out, and the other two then line up from the first stored line, giving Kept. With
  // "Title: t" in place of "one" that reading is closed. Where no line is shown at all, the loop
  // never runs and the note is Kept.
  struct Row {
    const char* what;
    Lines stored;
    Lines shown;
    TextEnd end;
    NoteKind want;
  } rows[] = {
      {"the same text", stored, stored, TextEnd::Note, NoteKind::Kept},
      {"the same text, the log ends after it", stored, stored, TextEnd::Log, NoteKind::Kept},
      {"first line edited", stored, {"Title: u\n", "one\n", "two\n", "three\n"}, TextEnd::Note, NoteKind::Changed},
      {"middle line edited", stored, {"Title: t\n", "one\n", "TWO\n", "three\n"}, TextEnd::Note, NoteKind::Changed},
      {"last line edited", stored, {"Title: t\n", "one\n", "two\n", "thre\n"}, TextEnd::Note, NoteKind::Changed},
      {"a line added at the end", stored, {"Title: t\n", "one\n", "two\n", "three\n", "four\n"}, TextEnd::Note,
       NoteKind::Changed},
      {"a line added in the middle", stored, {"Title: t\n", "one\n", "1.5\n", "two\n", "three\n"}, TextEnd::Note,
       NoteKind::Changed},
      {"a line removed", stored, {"Title: t\n", "one\n", "three\n"}, TextEnd::Note, NoteKind::Changed},
      {"the last line removed", stored, {"Title: t\n", "one\n", "two\n"}, TextEnd::Note, NoteKind::Changed},
      {"the log's text cut short by its end", stored, {"Title: t\n", "one\n"}, TextEnd::Log, NoteKind::Kept},
      {"cut short by its end after a differing line", stored, {"Title: t\n", "uno\n"}, TextEnd::Log,
       NoteKind::Changed},
      {"the stored text cut short", {"Title: t\n", "one\n"}, stored, TextEnd::Note, NoteKind::Changed},
      {"the stored text cut short, the log ends past it", {"Title: t\n", "one\n"}, stored, TextEnd::Log,
       NoteKind::Changed},
      {"nothing of the text shown tells nothing", stored, {}, TextEnd::Note, NoteKind::Kept},
      {"an empty stored text and one line shown", {}, {"Title: t\n"}, TextEnd::Note, NoteKind::Changed},
      {"a stored file that left out the first line", dropped, {"one\n", "two\n", "three\n"}, TextEnd::Note,
       NoteKind::Kept},
      {"... and its last line edited", dropped, {"one\n", "two\n", "3\n"}, TextEnd::Note, NoteKind::Changed},
      {"... a title is never left out", {"two\n"}, {"Title: t\n", "two\n"}, TextEnd::Note, NoteKind::Changed},
      {"... cut short by the log's end", dropped, {"one\n", "two\n"}, TextEnd::Log, NoteKind::Kept},
      {"... a line more", dropped, {"one\n", "two\n", "three\n", "four\n"}, TextEnd::Note, NoteKind::Changed},
      {"a first line that is no title, kept in the file", {"one\n", "two\n"}, {"one\n", "two\n"}, TextEnd::Note,
       NoteKind::Kept},
  };
  for (const Row& row : rows) EXPECT_EQ(compare(row.stored, row.shown, row.end), row.want) << row.what;
}

TEST(BaseTextLine, IsWhatTheNoteBodyMakesOfTheLine) {
  using K = BaseTextLine;
  // The escape goes when its third byte is m: "\x1b[mred" is stored as "red", while "\x1b[0m" has
  // 0 there and stays whole. A line without its end is stored with one, so a bare "\x1b[m" becomes
  // "\n".
  struct Row {
    std::string line;
    BaseTextLine kind;
    std::string stored;  ///< for a kept line
  } rows[] = {
      {"text\n", K::Kept, "text\n"},
      {"\x1b[mred\n", K::Kept, "red\n"},
      {"\x1b[m\n", K::Kept, "\n"},
      {"\x1b[m", K::Kept, "\n"},
      {"\x1b[0m\n", K::Kept, "\x1b[0m\n"},  // m is not third
      {"OPEN> 5\n", K::Dropped, ""},
      {"[ BASENOTE ]\n", K::Dropped, ""},
      {"[ BASENO\n", K::Dropped, ""},
      {"Note 5-1  JIRO\n", K::Ends, ""},
      {"<ABC.DEF>\n", K::Ends, ""},
      {"-- SCAN COMPLETED --\n", K::Ends, ""},
      {"MAIN>> \n", K::Ends, ""},
      {kSendMailLine, K::SentMail, ""},
  };
  for (const Row& row : rows) {
    const char* text = nullptr;
    size_t length = 0;
    // Asserted, because the text and length below are meaningful for a kept line; a wrong kind
    // stops the test before a null pointer could be made into a string.
    ASSERT_EQ(baseTextLine(row.line.c_str(), row.line.size(), text, length), row.kind) << row.line;
    if (row.kind == K::Kept) {
      EXPECT_EQ(std::string(text, length), row.stored) << row.line;
    }
  }
}
}  // namespace
