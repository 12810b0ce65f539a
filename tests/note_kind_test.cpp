// The note start's decision for a base note read again: its stored file's
// fourth line against the lines the log showed of the note.
#include <gtest/gtest.h>

#include <cstring>

#include "board/note_kind.h"

namespace {
TEST(ClassifyNote, TellsNewKeptChangedAndCutShort) {
  struct Row {
    const char* what;
    int storedLines;      ///< -1: no file
    const char* fourth;   ///< the stored file's fourth line
    int read;             ///< lines read after the note line
    bool stopped;         ///< the last of them is no text of the note
    const char* second;
    const char* third;
    NoteKind want;
  } rows[] = {
      {"no file", -1, "", 1, false, nullptr, nullptr, NoteKind::New},
      {"no file, log ends at the note line", -1, "", 0, false, nullptr, nullptr, NoteKind::New},
      {"third line is the fourth", 4, "text\n", 3, false, "Title: t\n", "text\n", NoteKind::Kept},
      {"second line is the fourth", 4, "Title: t\n", 3, false, "Title: t\n", "other\n", NoteKind::Kept},
      {"stopped at the second line", 4, "text\n", 2, true, "MAIN>>\n", nullptr, NoteKind::Kept},
      {"stopped at the first line", 4, "text\n", 1, true, nullptr, nullptr, NoteKind::Kept},
      {"third line differs", 4, "text\n", 3, false, "Title: t\n", "changed\n", NoteKind::Changed},
      {"stopped at a differing third line", 4, "text\n", 3, true, "Title: t\n", "Note 9\n", NoteKind::Changed},
      {"log ends after the first line", 4, "text\n", 1, false, nullptr, nullptr, NoteKind::CutShort},
      {"log ends after the second line", 4, "text\n", 2, false, "Title: t\n", nullptr, NoteKind::CutShort},
      {"log ends, second line matches", 4, "Title: t\n", 2, false, "Title: t\n", nullptr, NoteKind::Kept},
      {"short stored file", 2, "Title: t\n", 3, false, "Title: t\n", "text\n", NoteKind::Kept},
  };
  for (const Row& row : rows) {
    NoteHead head;
    head.storedLines = row.storedLines;
    std::strcpy(head.fourth, row.fourth);
    head.read = row.read;
    head.stopped = row.stopped;
    head.second = row.second;
    head.third = row.third;
    EXPECT_EQ(classifyNote(head), row.want) << row.what;
  }
}
}  // namespace
