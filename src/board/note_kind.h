// What a base note read again is against its stored file: the pure middle
// step of the note start, between reading the note's head from the log and
// writing its block.
#pragma once

enum class NoteKind {
  New,       ///< no file holds it yet: the new-note block begins one
  Kept,      ///< the stored note again, or too little of it to tell: what follows its text is new
  CutShort,  ///< the log ended before it could be compared: the old file gets what the log had
  Changed,   ///< its text differs from the stored note's: the old file goes, a new one is begun
};

/// The head of a base note as the note start read it.
struct NoteHead {
  int storedLines = -1;  ///< of the stored file's first four lines, how many it has; -1: no file
  char fourth[256] = "";  ///< the stored file's fourth line (or its last, when shorter)
  int read = 0;           ///< lines of the note read after its note line, at most three
  bool stopped = false;   ///< the last line read is no text of the base note
  const char* second = nullptr;  ///< the second and third lines read, when read
  const char* third = nullptr;
};

/// Either of the lines that can stand fourth in the stored file (the
/// second or the third read) equals its fourth line: kept. A note that
/// stopped before a third line showed nothing that could tell a change:
/// kept as well.
NoteKind classifyNote(const NoteHead& head);
