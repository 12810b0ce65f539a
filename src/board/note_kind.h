// What a base note read again is against its stored file: the pure middle
// step of the note start, between reading the note's text from the log and
// writing its file.
#pragma once
#include <cstddef>
#include <cstdint>

enum class NoteKind {
  New,      ///< no file holds it yet: the new-note block begins one
  Kept,     ///< the stored note again, or as much of it as the log had: what follows its text is new
  Changed,  ///< its text differs from the stored note's: the old file goes, a new one holds the new text
};

/// A comparison of a base note's text, as the log shows it, with the
/// stored text, a line at a time. A stored file lines up with the log in
/// one of two ways: line for line, or with the log's first line left out
/// (a new-note block begun by a look-ahead drops a first line that is no
/// title); both are followed until the lines tell them apart.
struct TextComparison {
  size_t read = 0;       ///< log lines compared so far
  bool whole = true;     ///< log line i may stand as stored line i
  bool shifted = false;  ///< log line i may stand as stored line i - 1
};

/// Compares the next line of the log's text, `line` as lineHash hashes the
/// bytes the note body would store for it, with the stored text's lines.
/// `title`: the line begins as a title ("T"), which no block leaves out.
/// False once neither way lines up: the note has changed.
bool compareNoteLine(TextComparison& at, const uint64_t* stored, size_t count, uint64_t line, bool title);

/// How the log's text ended.
enum class TextEnd {
  Note,  ///< at a line that is no text of it: a note line, a header, the scan prompt, the end of the scan
  Log,   ///< at the log's end: the note may go on past what the log had
};

/// The note's kind once its text ended: kept when a way of lining up
/// holds every stored line (only a prefix of them at the log's end), and
/// when the log showed none of its text, which tells nothing; else changed.
NoteKind classifyNote(const TextComparison& at, size_t count, TextEnd end);
